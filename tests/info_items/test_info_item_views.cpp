// The views of info items: the item card (folding, taps, search marks,
// menu, preview), the reorderable list, the doctor details' media card, the
// pan-and-zoom picture view and the full-screen viewer with its download.

#include "support/await_task.h"
#include "support/drag.h"
#include "support/fake_backend.h"
#include "support/fake_file_picker.h"
#include "support/pictures.h"
#include "support/test_env.h"

#include "models/info_items/info_item.h"
#include "widgets/common/file_picker.h"
#include "widgets/common/network_image_label.h"
#include "platform/network_image_loader.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/zoomable_picture_view.h"
#include "utils/api_constants.h"
#include "utils/file_address.h"
#include "widgets/common/full_screen_image_viewer.h"
#include "widgets/common/reorderable_list.h"
#include "widgets/info_items/info_item_widget.h"
#include "widgets/info_items/media_item_card.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidgetAction>

namespace {

// A title or content of std::nullopt leaves its key out of the item, which is not the same as an
// empty string: the untitled cards and the PDF with empty content below depend on that difference.
InfoItem item(qint64 id, const QString &type, std::optional<QString> title, std::optional<QString> content)
{
    InfoItem json = {{"id", id}, {"type", type.toStdString()}};
    if (title)
        json["title"] = title->toStdString();
    if (content)
        json["content"] = content->toStdString();
    json["order"] = 0;
    return json;
}

// The labels hold rich text, so their text() carries markup. Reading it through a QTextDocument
// leaves the words a user sees, whatever tags the search marks put between them.
QString plainText(const QLabel *label)
{
    QTextDocument doc;
    doc.setHtml(label->text());
    return doc.toPlainText();
}

// A row of a given height with a drag handle at its top left.
class HandledRow : public QWidget {
public:
    // The handle keeps the same spot near the top left whatever the row's height, so in a tall row
    // it lies well above the middle. It is a child of the row and is deleted with it.
    explicit HandledRow(int height) : m_height(height), m_handle(new ReorderHandle(this))
    {
        m_handle->setGeometry(8, 8, 24, 24);
    }
    ReorderHandle *handle() const { return m_handle; }
    // A plain QWidget without a layout has no valid size hint, so the wanted height has to be
    // given here for a layout to have anything to go by.
    QSize sizeHint() const override { return {300, m_height}; }

private:
    int m_height;
    ReorderHandle *m_handle;
};

// Finds an entry by its data, not by its label, so labels can be checked apart from it. Returns
// nullptr when there is none, which is how the keyboard test sees that the last row offers no
// "moveDown".
QAction *menuEntry(QMenu *menu, const QString &value)
{
    for (QAction *action : menu->actions())
        if (action->data().toString() == value)
            return action;
    return nullptr;
}

// A window with a card in it, shown.
struct CardWindow {
    // The window is a value and the card a plain pointer: adding the card to the window's layout
    // makes it the window's child, so it is deleted with this struct and must not be deleted by a
    // test.
    QWidget window;
    InfoItemWidget *card;

    explicit CardWindow(const InfoItem &json, bool editable = false)
        : card(new InfoItemWidget(json, editable))
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(card);
        // The stretch takes up the spare height, so the card is not pulled to the window's 600
        // pixels.
        layout->addStretch(1);
        window.resize(520, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot of the same name, which then runs once for each row, with init() before every
// run.
class InfoItemViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test, so whatever is installed here is shared by all the tests
    // that follow.
    void initTestCase()
    {
        TestStores::install();
    }
    // The picture cache outlives a single test. Emptying it before each run keeps a picture
    // fetched by one test from being served out of memory to the next.
    void init() { NetworkImageLoader::clearMemoryCache(); }

    // Both lengths are cut while folded, but only the longer one gets a button: at 180 characters
    // a tap is the one way to unfold, at 201 "Ler mais" is shown as well.
    void textCardFoldsAndUnfolds_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("toggle");
        QTest::newRow("180: tap only") << 180 << false;
        QTest::newRow("201: with Ler mais") << 201 << true;
    }
    void textCardFoldsAndUnfolds()
    {
        QFETCH(int, length);
        QFETCH(bool, toggle);
        // The only Z is the very last character, so finding it in the label means that the whole
        // text is shown, and missing it means that the end is cut off.
        const QString content = QString(length - 1, QLatin1Char('a')) + QLatin1Char('Z');
        CardWindow w(item(1, u"text"_qs, u"Atendimento"_qs, content));
        InfoItemWidget *card = w.card;
        QVERIFY(!card->isExpanded());
        // With the next check this brackets the folded text: at least the first 150 characters are
        // there and the last one is not. For 180 characters that is 150 or more of the 179 letters
        // before the Z.
        QVERIFY(plainText(card->textLabel()).startsWith(QString(150, QLatin1Char('a'))));
        QVERIFY(!plainText(card->textLabel()).contains(QLatin1Char('Z')));
        QCOMPARE(card->toggleButton()->isVisible(), toggle);
        QCOMPARE(card->ellipsisLabel()->isVisible(), toggle);
        if (toggle)
            QCOMPARE(card->toggleButton()->text(), u" Ler mais"_qs);

        // A tap on the card (its title) unfolds; on the text too, when nothing is selected.
        QTest::mouseClick(card->titleLabel(), Qt::LeftButton);
        QVERIFY(card->isExpanded());
        QVERIFY(plainText(card->textLabel()).contains(QLatin1Char('Z')));
        if (toggle) {
            QCOMPARE(card->toggleButton()->text(), u" Ler menos"_qs);
            QVERIFY(!card->ellipsisLabel()->isVisible());
            // Folding by the button has to be done when the click returns, whereas the tap on the
            // text in the other branch is polled for, as it may take effect a little later.
            QTest::mouseClick(card->toggleButton(), Qt::LeftButton);
            QVERIFY(!card->isExpanded());
        } else {
            QTest::mouseClick(card->textLabel(), Qt::LeftButton);
            QTRY_VERIFY(!card->isExpanded());
        }

        // The folding survives a new item and a search text.
        card->setExpanded(true);
        card->setItem(item(1, u"text"_qs, u"Atendimento 2"_qs, content));
        // "zz" occurs neither in the title nor in the content, which has a single Z at its end.
        // The card must therefore stay open because its state is kept, not because a match opened
        // it.
        card->setSearchQuery(u"zz"_qs);
        QVERIFY(card->isExpanded());
    }

    void cardsByType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("previewShown");
        QTest::newRow("text") << "text" << "" << false;
        QTest::newRow("image") << "image" << "Toque para visualizar a imagem" << true;
        QTest::newRow("pdf") << "pdf" << "Toque para abrir o PDF" << false;
        // "word" stands for a type without special handling: no hint, no text, no preview, and a
        // tap that neither opens nor unfolds.
        QTest::newRow("other") << "word" << "" << false;
    }
    void cardsByType()
    {
        QFETCH(QString, type);
        QFETCH(QString, hint);
        QFETCH(bool, previewShown);
        // The same content goes to every type, so the differences below come from the type alone.
        // The missing title brings up the fallback "Item sem título".
        CardWindow w(item(2, type, std::nullopt, u"uploads/a.png"_qs));
        InfoItemWidget *card = w.card;
        QCOMPARE(plainText(card->titleLabel()), u"Item sem título"_qs);
        QCOMPARE(card->hintLabel()->isVisible(), !hint.isEmpty());
        QCOMPARE(card->hintLabel()->text(), hint);
        QCOMPARE(card->textLabel()->isVisible(), type == u"text"_qs);
        // preview() is tested before it is used, since a card may have no preview at all; null and
        // hidden both count as not shown. No load is awaited, so the image row needs the preview
        // visible whatever becomes of its picture.
        QCOMPARE(card->preview() && card->preview()->isVisible(), previewShown);
        // The card was made without the editable flag, which defaults to false, so the handle and
        // the menu button stay hidden.
        QVERIFY(!card->dragHandle()->isVisible());
        QVERIFY(!card->menuButton()->isVisible());

        // Only a PDF with content asks to open it, with the content as stored.
        QSignalSpy open(card, &InfoItemWidget::openRequested);
        QTest::mouseClick(card->titleLabel(), Qt::LeftButton);
        QCOMPARE(open.count(), type == u"pdf"_qs ? 1 : 0);
        if (type == u"pdf"_qs)
            QCOMPARE(open.constFirst().constFirst().toString(), u"uploads/a.png"_qs);
        // The text here is only the 13 characters of the path, with nothing to cut, and the tap
        // still unfolds it: isExpanded() follows the tap, not the length.
        QCOMPARE(card->isExpanded(), type == u"text"_qs);
    }

    // A card is a stop of the Tab order; Enter and space tap it as a click
    // does, and open a picture as a click on it does.
    void cardsTapByKeyboard_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("text") << "text";
        QTest::newRow("pdf") << "pdf";
        QTest::newRow("image") << "image";
    }
    void cardsTapByKeyboard()
    {
        QFETCH(QString, type);
        CardWindow w(item(2, type, u"Item"_qs, u"uploads/a.png"_qs));
        InfoItemWidget *card = w.card;
        // A bit test, so a wider policy such as Qt::StrongFocus, which includes Qt::TabFocus,
        // passes too.
        QVERIFY(card->focusPolicy() & Qt::TabFocus);
        card->setFocus(Qt::TabFocusReason);
        QSignalSpy open(card, &InfoItemWidget::openRequested);
        QTest::keyClick(card, Qt::Key_Return);
        // For an image the key opens the viewer, which is looked for among the window's children.
        // It is closed and awaited until gone, and the test ends there, as the counts below are
        // about the other two types.
        if (type == u"image"_qs) {
            FullScreenImageViewer *viewer = nullptr;
            QTRY_VERIFY((viewer = w.window.findChild<FullScreenImageViewer *>()) != nullptr);
            viewer->closeButton()->click();
            QTRY_VERIFY(!w.window.findChild<FullScreenImageViewer *>());
            return;
        }
        QCOMPARE(open.count(), type == u"pdf"_qs ? 1 : 0);
        QCOMPARE(card->isExpanded(), type == u"text"_qs);
        // The second tap undoes the first for a text, which unfolds on Enter and folds on space,
        // while a PDF asks to be opened again, so its count goes from 1 to 2.
        QTest::keyClick(card, Qt::Key_Space);
        QCOMPARE(open.count(), type == u"pdf"_qs ? 2 : 0);
        QVERIFY(!card->isExpanded());
    }

    void pdfWithoutContentDoesNothing()
    {
        // The content is present but empty, so a check for the key alone would not be enough to
        // keep the card from asking to open nothing.
        CardWindow w(item(3, u"pdf"_qs, u"Manual"_qs, u""_qs));
        QSignalSpy open(w.card, &InfoItemWidget::openRequested);
        QTest::mouseClick(w.card->titleLabel(), Qt::LeftButton);
        QCOMPARE(open.count(), 0);
    }

    void titleMarksEveryMatchInItsOwnCase()
    {
        CardWindow w(item(4, u"pdf"_qs, u"Ana e ana"_qs, std::nullopt));
        // The query is in capitals and the title has "Ana" and "ana": both must match regardless
        // of case, giving two marked spans, while the plain text shows that neither was rewritten
        // as "ANA".
        w.card->setSearchQuery(u"ANA"_qs);
        const QString html = w.card->titleLabel()->text();
        QCOMPARE(html.count(u"background-color:rgba(227,6,19,77)"_qs), 2);
        QCOMPARE(plainText(w.card->titleLabel()), u"Ana e ana"_qs);
        // An empty query has to take the marks away again, not just leave the old markup in place.
        w.card->setSearchQuery(QString());
        QVERIFY(!w.card->titleLabel()->text().contains(u"background-color"_qs));
    }

    void editableCardOffersItsMenu()
    {
        CardWindow w(item(5, u"text"_qs, u"Título"_qs, u"texto"_qs), true);
        QVERIFY(w.card->dragHandle()->isVisible());
        QVERIFY(w.card->menuButton()->isVisible());
        QCOMPARE(w.card->menuButton()->toolTip(), u"Mais opções"_qs);
        QSignalSpy edit(w.card, &InfoItemWidget::editRequested);
        QSignalSpy remove(w.card, &InfoItemWidget::deleteRequested);

        // openMenu() hands back the menu and does not wait for a choice, so the test can trigger
        // the entries itself.
        QMenu *menu = w.card->openMenu();
        QCOMPARE(menuEntry(menu, u"edit"_qs)->text(), u"Editar"_qs);
        QCOMPARE(menuEntry(menu, u"delete"_qs)->text(), u"Excluir"_qs);
        // "Excluir" in red.
        auto *red = qobject_cast<QWidgetAction *>(menuEntry(menu, u"delete"_qs));
        QVERIFY(red && red->defaultWidget());
        // A widget's style may reach its palette only when it is polished, normally just before it
        // is shown. Forcing that here keeps the colour check from reading an unstyled palette.
        red->defaultWidget()->ensurePolished();
        QCOMPARE(red->defaultWidget()->palette().color(QPalette::ButtonText), Theme::red700);
        menuEntry(menu, u"edit"_qs)->trigger();
        QCOMPARE(edit.count(), 1);
        // The menu is asked for afresh after an entry has been triggered, instead of using the
        // earlier pointer again.
        menu = w.card->openMenu();
        menuEntry(menu, u"delete"_qs)->trigger();
        QCOMPARE(remove.count(), 1);
        QVERIFY(!w.card->isExpanded());   // the menu is no tap on the card
    }

    void previewFitsThePictureAndOpensTheViewer()
    {
        FakeBackend backend;
        QVERIFY(backend.start());
        // The reply is registered before the card is made, since the card may ask for its picture
        // straight away. At 400 × 200 the picture is twice as wide as high, which the height check
        // below relies on.
        backend.on("GET", u"/uploads/p.png"_qs, FakeReply::raw(200, TestPictures::png({400, 200}, Qt::red), "image/png"));
        CardWindow w(item(6, u"image"_qs, u"Foto"_qs, u"uploads/p.png"_qs));
        NetworkImageLabel *picture = w.card->preview();
        QTRY_COMPARE(picture->state(), NetworkImageLabel::State::Loaded);
        // The preview keeps the address as stored, relative; the viewer opened further down gets
        // the full one, with the backend's base in front.
        QCOMPARE(picture->address(), u"uploads/p.png"_qs);
        // The height is set on the box around the picture, not on the label. For a box 480 wide
        // the 2:1 picture gives 240, and it is polled because the layout settles after the load.
        QWidget *box = picture->parentWidget();
        QTRY_COMPARE(box->height(), box->width() / 2);   // cover, at the picture's proportions

        QTest::mouseClick(box, Qt::LeftButton);
        FullScreenImageViewer *viewer = nullptr;
        QTRY_VERIFY((viewer = w.window.findChild<FullScreenImageViewer *>()) != nullptr);
        QCOMPARE(viewer->address(), backend.baseUrl() + u"/uploads/p.png"_qs);
        // The click that opens the viewer must not also count as a tap that unfolds the card.
        QVERIFY(!w.card->isExpanded());
        viewer->closeButton()->click();
        QTRY_VERIFY(!w.window.findChild<FullScreenImageViewer *>());
    }

    void reorderableListMovesTheDraggedRow()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *list = new ReorderableList;
        list->setSpacing(8);
        for (int i = 0; i < 3; ++i)
            list->addRow(new InfoItemWidget(item(10 + i, u"pdf"_qs, QStringLiteral("Item %1").arg(i), u"a.pdf"_qs), true));
        layout->addWidget(list);
        layout->addStretch(1);
        window.resize(500, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy moved(list, &ReorderableList::rowMoved);

        auto *first = static_cast<InfoItemWidget *>(list->row(0));
        QWidget *handle = first->dragHandle();
        // isDragging() is read inside the callback, while the drag is under way; once the row is
        // dropped it could no longer show that there had been one.
        bool dragging = false;
        // The target lies 2 pixels above the list's lower edge, so the first row is let go over
        // the last place.
        Drag::by(handle, Drag::centreOf(handle), list->mapToGlobal(QPoint(10, list->height() - 2)), 10,
                 [&] { dragging = list->isDragging(); });
        QVERIFY(dragging);

        QCOMPARE(moved.count(), 1);
        // rowMoved gives the old index and the final one: the first of three rows ends at 2.
        QCOMPARE(moved.constFirst(), (QVariantList{0, 2}));
        QCOMPARE(list->row(2), first);
        // The rows' positions are polled, as they may still be settling after the order itself has
        // changed.
        QTRY_VERIFY(list->row(0)->y() < list->row(1)->y() && list->row(1)->y() < list->row(2)->y());

        // A press without a move is no drag.
        QTest::mouseClick(static_cast<InfoItemWidget *>(list->row(1))->dragHandle(), Qt::LeftButton);
        QCOMPARE(moved.count(), 1);
    }

    // A row dragged by its handle onto another row's handle takes that row's
    // place, the first and the last included, whatever the rows' heights:
    // one move, with the signals of that drop.
    void aDragReachesEveryPlace_data()
    {
        QTest::addColumn<QList<int>>("heights");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // With 8 pixels of spacing, rows 80 high start 88 apart, so moving the last of four to the
        // first place carries it up by 3 × 88 = 264 pixels.
        const QList<int> equal{80, 80, 80, 80};
        QTest::newRow("second to the first place") << equal << 1 << 0;
        QTest::newRow("last to the first place") << equal << 3 << 0;
        QTest::newRow("first to the last place") << equal << 0 << 3;
        QTest::newRow("third to the last place") << equal << 2 << 3;
        QTest::newRow("down one") << equal << 1 << 2;
        QTest::newRow("up one") << equal << 2 << 1;
        QTest::newRow("a taller one to the first place") << QList<int>{80, 160, 80, 80} << 1 << 0;
        // The first handle sits near the top of a row 160 high, so the pointer ends far above that
        // row's middle. The dragged row starts 160 + 8 = 168 pixels down and is carried up by the
        // same 168.
        QTest::newRow("a shorter one under a taller first") << QList<int>{160, 60, 80, 80} << 1 << 0;
        QTest::newRow("from lower down, under a taller first") << QList<int>{160, 80, 80, 120} << 3 << 0;
        // The last row starts at 160 + 8 + 88 + 88 = 344, so the tall row is carried 344 down and
        // its lower edge, at 504, passes the end of a list only 424 high. It must still land in
        // the last place.
        QTest::newRow("a taller one to the last place") << QList<int>{160, 80, 80, 80} << 0 << 3;
    }
    void aDragReachesEveryPlace()
    {
        QFETCH(QList<int>, heights);
        QFETCH(int, from);
        QFETCH(int, to);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *list = new ReorderableList;
        list->setSpacing(8);
        for (int h : heights)
            list->addRow(new HandledRow(h));
        layout->addWidget(list);
        layout->addStretch(1);
        // The tallest set of rows needs 440 pixels and 24 of spacing, 464 in all, so at 700 the
        // window has room for each set at its full heights.
        window.resize(400, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy moved(list, &ReorderableList::rowMoved);
        QSignalSpy dropped(list, &ReorderableList::rowDropped);

        auto *dragged = static_cast<HandledRow *>(list->row(from));
        // The target is worked out before the drag begins, because the rows may shift once one of
        // them is lifted.
        const QPoint onto = Drag::centreOf(static_cast<HandledRow *>(list->row(to))->handle());
        bool dragging = false;
        Drag::by(dragged->handle(), Drag::centreOf(dragged->handle()), onto, 12,
                 [&] { dragging = list->isDragging(); });
        QVERIFY(dragging);

        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.constFirst(), (QVariantList{from, to}));
        // rowDropped counts the gap while the row is still in the list, so a move down is one
        // higher than the final index: 1 to 2 reports {1, 3}, while 2 to 1 reports {2, 1}.
        QCOMPARE(dropped.constFirst(), (QVariantList{from, to > from ? to + 1 : to}));
        QCOMPARE(list->row(to), dragged);
        // Checks both the order and that no rows overlap. QRect::bottom() is the last pixel inside
        // the row, so the next row must start below it.
        for (int i = 1; i < list->count(); ++i)
            QVERIFY(list->row(i - 1)->geometry().bottom() < list->row(i)->y());
    }

    // The keyboard moves a row one place at a time with the signals of the
    // drop there (a drop just below the next row is counted before the row
    // is taken out): Ctrl and an arrow while the focus is in the row, or the
    // entries its menu offers between "Editar" and "Excluir". The first row
    // goes no higher, the last no lower; the moved row keeps the focus and
    // is brought into view.
    void keyboardMovesARowAsADropWould()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *page = new QScrollArea;
        page->setWidgetResizable(true);
        auto *list = new ReorderableList;
        list->setSpacing(8);
        for (int i = 0; i < 4; ++i)
            list->addRow(new InfoItemWidget(item(10 + i, u"pdf"_qs, QStringLiteral("Item %1").arg(i), u"a.pdf"_qs), true),
                         QString::number(10 + i));
        page->setWidget(list);
        layout->addWidget(page);
        window.resize(500, 220);   // room for two rows
        window.show();
        // Waits until the window is active, not merely exposed, since keyboard focus goes only to
        // a widget in the active window.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy dropped(list, &ReorderableList::rowDropped);
        // Looks the row up at each call, so after a move card(3) is whatever stands there now,
        // while "moved" keeps pointing at the same card.
        const auto card = [list](int row) { return static_cast<InfoItemWidget *>(list->row(row)); };

        InfoItemWidget *moved = card(0);
        // The focus is put on a button inside the row, not on the card itself, so the shortcut has
        // to work from a child of the row too.
        moved->menuButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(dropped.count(), 0);
        // Four presses for the three moves there are: the last one finds the row already at the
        // bottom and must report no drop. The focused widget is asked for at each press, so a move
        // that lost the focus would break the next one.
        for (int press = 0; press < 4; ++press)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(QList<QVariantList>(dropped), (QList<QVariantList>{{0, 2}, {1, 3}, {2, 4}}));
        QCOMPARE(card(3), moved);
        QVERIFY(moved->menuButton()->hasFocus());
        // The row is mapped into the viewport's coordinates and must lie in it entirely; a row
        // that is only partly scrolled in fails.
        const QRect shown(moved->mapTo(page->viewport(), QPoint(0, 0)), moved->size());
        QVERIFY2(page->viewport()->rect().contains(shown), "the moved row is in view");

        // Collects the entries' data in menu order and closes the menu again, so that none is left
        // open when the next card's menu is asked for.
        const auto values = [](QMenu *menu) {
            QStringList out;
            for (QAction *action : menu->actions())
                out << action->data().toString();
            menu->close();
            return out;
        };
        QCOMPARE(values(card(0)->openMenu()), (QStringList{u"edit"_qs, u"moveDown"_qs, u"delete"_qs}));
        QCOMPARE(values(card(1)->openMenu()), (QStringList{u"edit"_qs, u"moveUp"_qs, u"moveDown"_qs, u"delete"_qs}));
        QMenu *menu = moved->openMenu();
        QCOMPARE(menuEntry(menu, u"moveUp"_qs)->text(), u"Mover para cima"_qs);
        QVERIFY(!menuEntry(menu, u"moveDown"_qs));
        menuEntry(menu, u"moveUp"_qs)->trigger();
        // Going up, the gap and the final index are the same, so the move from 3 to 2 reports {3,
        // 2}, without the extra one of a move down.
        QCOMPARE(dropped.last(), (QVariantList{3, 2}));
        QCOMPARE(card(2), moved);
        QVERIFY(moved->menuButton()->hasFocus());
    }

    void rowsFollowAnUnfoldingCard()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *list = new ReorderableList;
        // 75 times the 8 characters of "palavra " makes 600, far more than the folded card shows,
        // so unfolding adds several lines at this width.
        auto *card = new InfoItemWidget(item(20, u"text"_qs, u"Longo"_qs, u"palavra "_qs.repeated(75)));
        auto *below = new InfoItemWidget(item(21, u"pdf"_qs, u"Depois"_qs, u"a.pdf"_qs));
        list->addRow(card);
        list->addRow(below);
        layout->addWidget(list);
        layout->addStretch(1);
        window.resize(400, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int folded = card->height();
        card->setExpanded(true);
        QTRY_VERIFY(card->height() > folded + 40);
        // No spacing is set on this list, so the lower card must begin on the very next pixel:
        // bottom() is the last one inside the card, hence the + 1.
        QTRY_COMPARE(below->y(), card->geometry().bottom() + 1);
        QTRY_VERIFY(list->height() >= below->geometry().bottom());
    }

    void mediaCardTitlesAndMenu()
    {
        // The doctor details' card.
        constexpr auto doctor = MediaItemCard::Style::doctor;
        QCOMPARE(MediaItemCard::shownTitle(item(1, u"pdf"_qs, std::nullopt, u"a.pdf"_qs), doctor), u"Documento PDF"_qs);
        QCOMPARE(MediaItemCard::shownTitle(item(1, u"image"_qs, std::nullopt, u"a.png"_qs), doctor), u"Imagem"_qs);
        QCOMPARE(MediaItemCard::shownTitle(item(1, u"excel"_qs, std::nullopt, std::nullopt), doctor), u"Arquivo"_qs);
        // The builder always writes a type, so the key is erased afterwards to get an item without
        // one; it must fall back to "Arquivo" as an unknown type does.
        InfoItem untyped = item(1, u"x"_qs, std::nullopt, std::nullopt);
        untyped.erase("type");
        QCOMPARE(MediaItemCard::shownTitle(untyped, doctor), u"Arquivo"_qs);
        QCOMPARE(MediaItemCard::shownTitle(item(1, u"pdf"_qs, u"Bula"_qs, u"a.pdf"_qs), doctor), u"Bula"_qs);

        // Each callback adds its name here, so one comparison at the end shows which ran, how
        // often and in what order.
        QStringList ran;
        // With no delete callback the card has no menu button at all, so menuButton() is null
        // rather than a hidden button.
        MediaItemCard onlyEdit(item(1, u"pdf"_qs, u"Bula"_qs, u"a.pdf"_qs), doctor, [&] { ran << u"open"_qs; },
                               [&] { ran << u"edit"_qs; });
        QVERIFY(!onlyEdit.menuButton());
        // This card has no parent and is shown as a window of its own. The click at (20, 120)
        // falls in the lower left of its 140 × 160 and must run the open callback and nothing
        // else.
        MediaItemCard card(item(1, u"pdf"_qs, u"Bula"_qs, u"a.pdf"_qs), doctor, [&] { ran << u"open"_qs; },
                           [&] { ran << u"edit"_qs; }, [&] { ran << u"delete"_qs; });
        card.resize(140, 160);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QVERIFY(card.menuButton());
        QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(20, 120));
        QMenu *menu = card.openMenu();
        menuEntry(menu, u"delete"_qs)->trigger();
        menu = card.openMenu();
        menuEntry(menu, u"edit"_qs)->trigger();
        QCOMPARE(ran, (QStringList{u"open"_qs, u"delete"_qs, u"edit"_qs}));
    }

    void pictureViewZoomsTurnsAndPans()
    {
        ZoomablePictureView view;
        view.resize(400, 300);
        QImage picture(800, 400, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        view.setImage(picture);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Scale 1 fits the picture: 800 × 400 into 400 × 300.
        QCOMPARE(view.pictureRect().size(), QSizeF(400, 200));

        // Scales outside the range are pulled to its nearest end, not refused: 10 becomes 4 and
        // 0.1 becomes 0.5.
        view.setScale(10);
        QCOMPARE(view.scale(), 4.0);
        view.setScale(0.1);
        QCOMPARE(view.scale(), 0.5);
        view.resetView();

        // The wheel zooms around the pointer: the point under it stays.
        const QPointF pointer(300, 150);
        // Turns the pointer into a place on the picture, in units of the picture's width so that
        // it does not depend on the scale. At first the picture's corner is at (0, 50), which
        // gives (0.75, 0.25).
        const QPointF before = (pointer - view.pictureRect().topLeft()) / view.pictureRect().width();
        // An angle delta of 480 is four notches of 120 each. The pointer is right of the centre,
        // at 300 of 400, so zooming around the middle of the view instead would move the point
        // under it.
        QWheelEvent wheel(pointer, view.mapToGlobal(pointer), QPoint(), QPoint(0, 480), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &wheel);
        QVERIFY(view.scale() > 1.5);
        const QPointF after = (pointer - view.pictureRect().topLeft()) / view.pictureRect().width();
        QVERIFY(qAbs(before.x() - after.x()) < 1e-6);

        // Panning stops where an edge would come inside the view.
        view.panBy(QPointF(10000, 0));
        QCOMPARE(view.pictureRect().left(), 0.0);
        // Back at scale 1 the picture is as wide as the view and lower than it, so neither
        // direction has room and the pan must leave it centred.
        view.resetView();
        view.panBy(QPointF(50, 50));
        QCOMPARE(view.pictureRect().center(), QRectF(view.rect()).center());   // smaller than the view: centred

        // A quarter turn lays the picture on its side: 400 × 800 into 400 × 300.
        view.rotateClockwise();
        QCOMPARE(view.quarterTurns(), 1);
        // The size is that of the turned picture as seen. The tighter side decides: 300 / 800 =
        // 0.375 against 400 / 400 = 1, which gives 150 × 300.
        QCOMPARE(view.pictureRect().size(), QSizeF(150, 300));

        // A small picture opens fitted too, as large as the view allows.
        QImage small(160, 100, QImage::Format_RGB32);
        small.fill(Qt::red);
        // The turn is set back explicitly, so that the size below is that of an upright picture.
        view.setQuarterTurns(0);
        view.setImage(small);
        view.resetView();
        // Fitting enlarges as well: the smaller of 400 / 160 = 2.5 and 300 / 100 = 3 applies, so
        // 160 × 100 becomes 400 × 250.
        QCOMPARE(view.pictureRect().size(), QSizeF(400, 250));
        QCOMPARE(view.pictureRect().center(), QRectF(view.rect()).center());
    }

    void viewerTurnsAndSavesThePicture()
    {
        FakeBackend backend;
        QVERIFY(backend.start());
        // The served bytes are kept to be compared with the saved file later.
        const QByteArray bytes = TestPictures::png({60, 40}, Qt::red);
        backend.on("GET", u"/uploads/foto.png"_qs, FakeReply::raw(200, bytes, "image/png"));
        backend.on("GET", u"/uploads/sumiu.png"_qs, FakeReply::json(404, "{}"));
        auto picker = std::make_unique<FakeFilePicker>();
        // The picker itself is handed over in the next line, so this plain pointer is kept to read
        // its requests and set its answers. It owns nothing and is good only while that picker
        // stays installed.
        FakeFilePicker *files = picker.get();
        Platform::setFilePicker(std::move(picker));
        QTemporaryDir dir;

        QWidget window;
        window.resize(700, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Resolving needs the backend's base, so the backend has to be started before the address
        // is built.
        FullScreenImageViewer *viewer = showFullScreenImage(&window, FileAddress::resolve(u"uploads/foto.png"_qs).toString());
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        QCOMPARE(viewer->geometry(), window.geometry());
        QTRY_COMPARE(viewer->pictureView()->state(), ZoomablePictureView::State::Loaded);
        QCOMPARE(viewer->rotateButton()->toolTip(), u"Girar"_qs);
        viewer->rotateButton()->click();
        QCOMPARE(viewer->pictureView()->quarterTurns(), 1);

        // Cancelled: nothing said, nothing fetched.
        const qsizetype fetched = backend.requests().size();
        // No answer has been set for the picker yet, which stands for a cancelled dialog. The
        // count of requests taken just before shows that the place is asked for first and the
        // picture fetched only after it.
        viewer->downloadButton()->click();
        // The name offered for the file is the last part of the picture's address.
        QCOMPARE(files->saveRequests, QStringList{u"foto.png"_qs});
        QVERIFY(!SnackBar::current(viewer));
        QCOMPARE(backend.requests().size(), fetched);

        const QString path = dir.filePath(u"salva.png"_qs);
        files->saveAnswers = {path};
        viewer->downloadButton()->click();
        // The message has to be there as soon as the click returns, before the download is done,
        // so it is not polled for.
        QCOMPARE(SnackBar::current(viewer)->text(), u"Baixando imagem..."_qs);
        QCOMPARE(SnackBar::current(viewer)->kind(), SnackBar::Kind::Info);
        QTRY_VERIFY(QFile::exists(path));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The view was turned a quarter earlier, yet the file must equal the served bytes: the
        // download saves the picture as it came, not as it is shown.
        QCOMPARE(saved.readAll(), bytes);

        viewer->closeButton()->click();
        // The first viewer has to be gone before the next is opened on the same window.
        QTRY_VERIFY(!window.findChild<FullScreenImageViewer *>());

        // A picture that is gone: red, and no file.
        viewer = showFullScreenImage(&window, FileAddress::resolve(u"/uploads/sumiu.png"_qs).toString());
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        // A turn belongs to one viewer; a newly opened one starts upright.
        QCOMPARE(viewer->pictureView()->quarterTurns(), 0);
        files->saveAnswers = {dir.filePath(u"sumiu.png"_qs)};
        viewer->downloadButton()->click();
        // Polled, because the refusal arrives only after the backend has answered with 404.
        QTRY_COMPARE(SnackBar::current(viewer)->kind(), SnackBar::Kind::Error);
        QVERIFY(SnackBar::current(viewer)->text().startsWith(u"Erro ao baixar a imagem: "_qs));
        QVERIFY(!QFile::exists(dir.filePath(u"sumiu.png"_qs)));
        viewer->close();
    }

    void fileAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("relative") << "uploads/a.pdf" << "http://base.test:8080/uploads/a.pdf";
        QTest::newRow("rooted") << "/uploads/a.pdf" << "http://base.test:8080/uploads/a.pdf";
        QTest::newRow("absolute") << "https://x/a.pdf" << "https://x/a.pdf";
        // An address of nothing but spaces counts as empty and must not resolve to the bare base
        // address.
        QTest::newRow("empty") << "  " << "";
    }
    void fileAddresses()
    {
        QFETCH(QString, address);
        QFETCH(QString, resolved);
        // The base is a setting shared by the whole program, and other tests use backends with
        // their own, so it is set in every run instead of being taken as found.
        ApiConstants::setBaseUrl(u"http://base.test:8080"_qs);
        QCOMPARE(FileAddress::resolve(address).toString(), resolved);
        // The picture loader must resolve every one of these addresses as FileAddress does, or a
        // preview and the viewer could end up asking for different files.
        QCOMPARE(NetworkImageLoader::resolve(address), FileAddress::resolve(address));
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(InfoItemViewsTest)
#include "test_info_item_views.moc"
