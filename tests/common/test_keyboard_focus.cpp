// The keyboard reaches every control and shows where it is: the theme's
// focus mark drawn around each kind of control when the focus came by Tab,
// nothing after a mouse click; the fields that open a picker open it from
// the keyboard as from the mouse, and an optional one is emptied by Delete
// or Backspace.

#include "app/app_setup.h"
#include "support/signed_in.h"

#include "controllers/swaps/shift_swap_form_controller.h"
#include "platform/glyphs.h"
#include "widgets/common/glyph_label.h"
#include "widgets/behaviour/picker_opener.h"
#include "controllers/polls/poll_editor_controller.h"
#include "widgets/notices/add_notice_dialog.h"
#include "widgets/polls/add_poll_dialog.h"
#include "widgets/shell/dashboard_nav_bar.h"
#include "widgets/swaps/shift_swap_dialog.h"
#include "widgets/behaviour/focus_mark.h"
#include "widgets/behaviour/tab_chain.h"
#include "widgets/common/floating_add_button.h"
#include "widgets/common/keep_place.h"
#include "widgets/theme/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// The control with 4 px around it, as its window draws it (the mark is a
// widget of its own beside the control).
QImage around(QWidget *control)
{
    QWidget *window = control->window();
    const QRect area(control->mapTo(window, QPoint(-4, -4)), control->size() + QSize(8, 8));
    return window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *ra = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            count += ra[x] != rb[x] ? 1 : 0;
    }
    return count;
}

// The widget Tab leaves to reach `control`: the one before it in the Tab
// order that Tab would stop at.
QWidget *beforeInTabOrder(QWidget *control)
{
    for (QWidget *w = control->previousInFocusChain(); w && w != control; w = w->previousInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && !w->focusProxy()
            && w->window() == control->window())
            return w;
    }
    return nullptr;
}

QPushButton *button(const QString &name, QWidget *parent = nullptr)
{
    auto *b = new QPushButton(name, parent);
    b->setObjectName(name);
    return b;
}

// `host` shown and active.
bool showActive(QWidget &host, QSize size = QSize(500, 300))
{
    host.resize(size);
    host.show();
    host.activateWindow();
    return QTest::qWaitForWindowActive(&host);
}

// The names of the controls Tab visits from `first` until it comes back.
QStringList tabRound(QWidget *first, bool backwards = false)
{
    QStringList names;
    first->setFocus(Qt::MouseFocusReason);
    if (!QTest::qWaitFor([first] { return first->hasFocus(); }))
        return names;
    names.append(first->objectName());
    for (int i = 0; i < 20; ++i) {
        if (backwards)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        if (!now || now == first)
            break;
        names.append(now->objectName());
    }
    return names;
}

// The round from `first` backwards, as the forward round reads.
QStringList backtabRound(QWidget *first)
{
    QStringList names = tabRound(first, true);
    if (names.size() > 1)
        std::reverse(names.begin() + 1, names.end());
    return names;
}

// Controls of each kind, on screen: plain ones in a window of their own,
// the others in the dialogs that hold them over the signed-in window.
struct Controls : SignedInWindow {
    QWidget host;
    ShiftSwapFormController *swap = nullptr;
    QPointer<QDialog> dialog;

    QWidget *make(const QString &kind)
    {
        if (!start())
            return nullptr;
        if (kind == u"time box" || kind == u"colour dot")
            return inDialog(kind);
        auto *row = new QHBoxLayout(&host);
        row->addWidget(new QPushButton(u"Antes"_qs));
        QWidget *control = nullptr;
        if (kind == u"push button") {
            control = new QPushButton(u"Entrar"_qs);
            row->addWidget(control);
        } else if (kind == u"tool button") {
            control = IconFont::glyphButton(Glyphs::search, Theme::darkGrey, 24, u"Buscar"_qs, u"searchButton"_qs);
            row->addWidget(control);
        } else {
            auto *bar = new DashboardNavBar({u"Início"_qs, u"Chat"_qs, u"RH"_qs},
                                            {Glyphs::home, Glyphs::chat, Glyphs::groups});
            row->addWidget(bar, 1);
            control = bar->button(1);
        }
        host.resize(600, 120);
        host.show();
        host.activateWindow();
        return QTest::qWaitForWindowActive(&host) ? control : nullptr;
    }

    QWidget *inDialog(const QString &kind)
    {
        if (kind == u"time box") {
            swap = new ShiftSwapFormController(profiles(), app.get());
            auto *form = new ShiftSwapDialog(
                swap, [](QWidget *, QDate) { return std::optional<QDate>(); },
                [](QWidget *, QTime, const QString &) { return std::optional<QTime>(); }, app.get());
            dialog = form;
            form->show();
            return QTest::qWaitForWindowActive(form) ? form->timeBox(ShiftSwapDialog::Slot::OldShiftStart) : nullptr;
        }
        auto *editor = new AddNoticeDialog(profiles(), std::nullopt, std::nullopt, app.get());
        dialog = editor;
        editor->show();
        return QTest::qWaitForWindowActive(editor) ? editor->colorCircles().at(2) : nullptr;
    }

    ~Controls()
    {
        delete dialog.data();
    }
};

} // namespace

class KeyboardFocusTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppSetup::applyLooksAndBehaviour(*qApp); }

    // Each kind of control looks different once Tab gave it the focus, by
    // the ring around it; a mouse click on it draws nothing: the control
    // looks as it does without the focus.
    void theMarkShowsForTheKeyboardOnly_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"push button", "tool button", "navigation tab", "time box", "colour dot"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void theMarkShowsForTheKeyboardOnly()
    {
        QFETCH(QString, kind);
        Controls c;
        QWidget *control = c.make(kind);
        QVERIFY(control);
        QWidget *before = beforeInTabOrder(control);
        QVERIFY(before);

        before->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), before);
        QVERIFY(!FocusMark::ring());
        const QImage unfocused = around(control);

        QTest::keyClick(before, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), control);
        QVERIFY(FocusMark::isShown(control));
        QVERIFY(FocusMark::ring());
        const QImage tabbed = around(control);
        // The ring: at least a line of the brand red all round.
        const int changed = differingPixels(unfocused, tabbed);
        QVERIFY2(changed > control->width() + control->height(), qPrintable(QString::number(changed)));

        // Clicked (whether or not a click gives it the focus): no mark, the
        // same picture as with the focus elsewhere.
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
        QVERIFY(!FocusMark::ring());
        const QImage clicked = around(control);
        before->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), before);
        QCOMPARE(differingPixels(clicked, around(control)), 0);
    }

    // Qt moves the focus "by Tab" by itself when the focused control is
    // disabled (a button busy with its work): after a click that shows no
    // ring; after a key it does, on the control it moved to. A focused
    // control that is hidden (a pager drawn anew) leaves the focus at its
    // place instead, with no ring, and Tab goes on from there.
    void theProgramMovingTheFocusRingsItAfterAKeyOnly_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("byKeyboard");
        for (const char *change : {"hidden", "disabled"}) {
            QTest::addRow("%s after a click", change) << QString::fromLatin1(change) << false;
            QTest::addRow("%s after space", change) << QString::fromLatin1(change) << true;
        }
    }
    void theProgramMovingTheFocusRingsItAfterAKeyOnly()
    {
        QFETCH(QString, change);
        QFETCH(bool, byKeyboard);
        QWidget host;
        auto *row = new QHBoxLayout(&host);
        // Made first, drawn last: Qt's order would go on to it.
        QPushButton *after = button(u"depois"_qs);
        QPushButton *before = button(u"antes"_qs);
        auto *pager = new QWidget;
        auto *pagerRow = new QHBoxLayout(pager);
        QPushButton *next = button(u"proxima"_qs);
        pagerRow->addWidget(next);
        row->addWidget(before);
        row->addWidget(pager);
        row->addWidget(after);
        row->addWidget(button(u"ultimo"_qs));
        connect(next, &QPushButton::clicked, next, [next, change] {
            if (change == u"hidden")
                next->hide();
            else
                next->setEnabled(false);
        });
        QVERIFY(showActive(host));

        if (byKeyboard) {
            before->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(before, Qt::Key_Tab);
            QTRY_COMPARE(QApplication::focusWidget(), next);
            QTest::keyClick(next, Qt::Key_Space);
        } else {
            QTest::mouseClick(next, Qt::LeftButton);
        }
        if (change == u"hidden") {
            QCOMPARE(QApplication::focusWidget(), pager);
            QVERIFY(!FocusMark::ring());
            QTest::keyClick(pager, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), after);
            QVERIFY(FocusMark::isShown(after));
            return;
        }
        QTRY_COMPARE(QApplication::focusWidget(), after);
        QCOMPARE(FocusMark::isShown(after), byKeyboard);
        QCOMPARE(FocusMark::ring() != nullptr, byKeyboard);
    }

    // A scrolling page that holds controls is no stop of its own: Tab goes
    // straight to its first control, with no turn in between. Without
    // controls it is a stop again while it has more than it shows (its
    // arrows scroll it) and is ringed; one that shows all it holds is none
    // (its ring would go round the whole area for nothing). Its policy
    // follows the content as controls come and go. A click on its
    // background still gives it the focus, and Tab goes on from there.
    void aScrollingPageIsAStopOnlyWithoutControls()
    {
        QWidget host;
        auto *row = new QHBoxLayout(&host);
        QPushButton *before = button(u"antes"_qs);
        row->addWidget(before);
        auto *page = new QScrollArea;
        page->setObjectName(u"pagina"_qs);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        auto *text = new QLabel(u"Texto"_qs);
        column->addWidget(text);
        QPushButton *inside = button(u"salvar"_qs);
        column->addWidget(inside);
        column->addStretch(1);
        page->setWidget(content);
        page->setWidgetResizable(true);
        row->addWidget(page, 1);
        QPushButton *after = button(u"depois"_qs);
        row->addWidget(after);
        QVERIFY(showActive(host));

        QCOMPARE(tabRound(before), (QStringList{u"antes"_qs, u"salvar"_qs, u"depois"_qs}));
        QVERIFY(FocusMark::isShown(before));

        // The control goes, the text fits: Tab passes the page.
        inside->hide();
        before->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);

        // The text grows past the page: Tab pressed at once stops at it.
        text->setMinimumHeight(page->height() * 3);
        QTRY_VERIFY(page->verticalScrollBar()->maximum() > 0);
        before->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), page);
        QVERIFY(FocusMark::isShown(page));
        QVERIFY(FocusMark::ring());

        inside->show();
        QTRY_VERIFY(!(page->focusPolicy() & Qt::TabFocus));
        QTest::mouseClick(page->viewport(), Qt::LeftButton, {}, QPoint(5, page->viewport()->height() - 5));
        QTRY_COMPARE(QApplication::focusWidget(), page);
        QVERIFY(!FocusMark::ring());
        QTest::keyClick(page, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), inside);
        QTest::keyClick(inside, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), before);
    }

    // Tab follows what the window draws, whatever order the parts were made
    // in.
    void tabFollowsTheDrawnOrder_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("a field added above the button later")
            << u"late field"_qs << QStringList{u"nome"_qs, u"opcao"_qs, u"adicionar"_qs};
        QTest::newRow("a header placed over the page") << u"header"_qs
                                                       << QStringList{u"fechar"_qs, u"campo"_qs, u"salvar"_qs};
        QTest::newRow("a grid filled column by column")
            << u"grid"_qs << QStringList{u"a1"_qs, u"a2"_qs, u"b1"_qs, u"b2"_qs};
        QTest::newRow("a row laid out right to left")
            << u"right to left"_qs << QStringList{u"esquerda"_qs, u"meio"_qs, u"direita"_qs};
        QTest::newRow("a floating button in the corner")
            << u"floating"_qs << QStringList{u"primeiro"_qs, u"segundo"_qs, u"floatingAddButton"_qs};
    }
    void tabFollowsTheDrawnOrder()
    {
        QFETCH(QString, layout);
        QFETCH(QStringList, order);
        QWidget host;
        if (layout == u"late field") {
            auto *column = new QVBoxLayout(&host);
            column->addWidget(new QLineEdit);
            column->itemAt(0)->widget()->setObjectName(u"nome"_qs);
            auto *options = new QVBoxLayout;
            column->addLayout(options);
            column->addWidget(button(u"adicionar"_qs));
            QVERIFY(showActive(host));
            auto *option = new QLineEdit;
            option->setObjectName(u"opcao"_qs);
            options->addWidget(option);
        } else if (layout == u"header") {
            auto *column = new QVBoxLayout(&host);
            auto *page = new QScrollArea;
            auto *content = new QWidget;
            auto *inner = new QVBoxLayout(content);
            inner->setContentsMargins(0, 60, 0, 0);
            auto *field = new QLineEdit;
            field->setObjectName(u"campo"_qs);
            inner->addWidget(field);
            inner->addWidget(button(u"salvar"_qs));
            page->setWidget(content);
            page->setWidgetResizable(true);
            column->addWidget(page);
            // Made last, laid over the top of the page by hand.
            auto *header = new QWidget(&host);
            new QHBoxLayout(header);
            header->layout()->addWidget(button(u"fechar"_qs));
            header->setGeometry(0, 0, 500, 50);
        } else if (layout == u"grid") {
            auto *grid = new QGridLayout(&host);
            grid->addWidget(button(u"a1"_qs), 0, 0);
            grid->addWidget(button(u"b1"_qs), 1, 0);
            grid->addWidget(button(u"a2"_qs), 0, 1);
            grid->addWidget(button(u"b2"_qs), 1, 1);
        } else if (layout == u"right to left") {
            auto *row = new QBoxLayout(QBoxLayout::RightToLeft, &host);
            row->addWidget(button(u"direita"_qs));
            row->addWidget(button(u"meio"_qs));
            row->addWidget(button(u"esquerda"_qs));
        } else {
            auto *column = new QVBoxLayout(&host);
            new FloatingAddButton(&host, u"Adicionar"_qs);
            column->addWidget(button(u"primeiro"_qs));
            column->addWidget(button(u"segundo"_qs));
            column->addStretch(1);
        }
        if (!host.isVisible())
            QVERIFY(showActive(host));
        for (const QString &name : order)
            QTRY_VERIFY(host.findChild<QWidget *>(name) && host.findChild<QWidget *>(name)->isVisible());
        QWidget *first = host.findChild<QWidget *>(order.first());
        QCOMPARE(tabRound(first), order);
        QCOMPARE(backtabRound(first), order);
        QCOMPARE(TabChain::stops(&host).size(), order.size());
    }

    // A focus parked on the place of a part that was replaced (a failure
    // shown where a field was) goes on from that place: Tab to the control
    // after it, Shift+Tab to the one before, whatever Qt's own order says.
    void tabGoesOnFromWhereTheFocusWasParked_data()
    {
        QTest::addColumn<bool>("forward");
        QTest::newRow("Tab") << true;
        QTest::newRow("Shift+Tab") << false;
    }
    void tabGoesOnFromWhereTheFocusWasParked()
    {
        QFETCH(bool, forward);
        QWidget host;
        auto *column = new QVBoxLayout(&host);
        // Made first, drawn last: Qt's order would start with it.
        QPushButton *after = button(u"depois"_qs);
        QPushButton *before = button(u"antes"_qs);
        column->addWidget(before);
        auto *place = new QWidget;
        auto *placeLayout = new QVBoxLayout(place);
        QPushButton *month = button(u"mes"_qs);
        placeLayout->addWidget(month);
        column->addWidget(place);
        column->addWidget(after);
        QVERIFY(showActive(host));
        month->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(month->hasFocus());

        KeepPlace::replace(placeLayout, month, new QLabel(u"Erro ao carregar"_qs));
        QCOMPARE(QApplication::focusWidget(), place);
        QTest::keyClick(place, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), forward ? after : before);
        QVERIFY(FocusMark::isShown(QApplication::focusWidget()));
    }

    // A field whose own style sheet draws it without a frame for the focus
    // (a search field on a grey fill) shows its focus by the ring; one that
    // keeps the outline of the application's style sheet, or gives its own,
    // gets none. The ring follows the corners the control's style sheet
    // gives it: a round button gets a round ring.
    void fieldsAndRoundButtonsShowTheirFocus_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<bool>("round");
        QTest::addColumn<bool>("ringed");
        QTest::newRow("field with the outline") << QString() << false << false;
        QTest::newRow("field without a frame")
            << u"QLineEdit { background: #F5F5F5; border: none; border-radius: 12px; }"_qs << false << true;
        QTest::newRow("field with its own focus frame")
            << u"QLineEdit { border: 1px solid grey; } QLineEdit:focus { border: 2px solid red; }"_qs << false
            << false;
        QTest::newRow("round button") << u"QPushButton { border: none; border-radius: 28px; }"_qs << true << true;
    }
    void fieldsAndRoundButtonsShowTheirFocus()
    {
        QFETCH(QString, sheet);
        QFETCH(bool, round);
        QFETCH(bool, ringed);
        QWidget host;
        auto *row = new QHBoxLayout(&host);
        QPushButton *before = button(u"antes"_qs);
        row->addWidget(before);
        QWidget *control = round ? static_cast<QWidget *>(new QPushButton) : new QLineEdit;
        control->setStyleSheet(sheet);
        if (round)
            control->setFixedSize(56, 56);
        row->addWidget(control);
        QVERIFY(showActive(host));
        before->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), control);
        QCOMPARE(FocusMark::ring() != nullptr, ringed);
        if (!round)
            return;
        // Round: the ring's red reaches the middle of each side, not the
        // corners of its square.
        QWidget *ring = FocusMark::ring();
        const QImage picture = ring->grab().toImage();
        const auto red = [&](int x, int y) { return qRed(picture.pixel(x, y)) > 180 && qGreen(picture.pixel(x, y)) < 100; };
        QVERIFY(red(picture.width() / 2, 1));
        QVERIFY(!red(2, 2));
    }

    // A control Tab reaches under a button that floats over the page (a
    // floating add button in its corner) is scrolled clear of it.
    void tabBringsTheControlClearOfFloatingButtons()
    {
        QWidget host;
        auto *column = new QVBoxLayout(&host);
        column->setContentsMargins(0, 0, 0, 0);
        auto *page = new QScrollArea;
        auto *content = new QWidget;
        auto *inner = new QVBoxLayout(content);
        // The room a page keeps under its content for the floating button.
        inner->setContentsMargins(9, 9, 9, 88);
        QList<QPushButton *> rows;
        for (int i = 0; i < 12; ++i) {
            rows.append(button(QString::number(i)));
            rows.last()->setMinimumHeight(40);
            inner->addWidget(rows.last());
        }
        page->setWidget(content);
        page->setWidgetResizable(true);
        column->addWidget(page);
        auto *floating = new FloatingAddButton(&host, u"Adicionar"_qs);
        QVERIFY(showActive(host, QSize(400, 300)));
        rows.first()->setFocus(Qt::MouseFocusReason);
        const QRect covered(floating->geometry());
        for (int i = 1; i < rows.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), rows.at(i));
            const QRect shown(rows.at(i)->mapTo(&host, QPoint()), rows.at(i)->size());
            QVERIFY2(!shown.intersects(covered), qPrintable(QString::number(i)));
            QVERIFY(page->viewport()->rect().contains(QRect(rows.at(i)->mapTo(page->viewport(), QPoint()), rows.at(i)->size())));
        }
    }

    // A field that stands for a date or a time opens its picker on space,
    // Enter, Alt+Down and F4, the keys of a drop-down; the key goes to the
    // picker (Enter does not press the form's button), and what was picked
    // is shown.
    void pickerFieldsOpenFromTheKeyboard_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        for (const char *field : {"date", "time"}) {
            QTest::addRow("%s, space", field) << QString::fromLatin1(field) << int(Qt::Key_Space) << 0;
            QTest::addRow("%s, Return", field) << QString::fromLatin1(field) << int(Qt::Key_Return) << 0;
            QTest::addRow("%s, Enter", field) << QString::fromLatin1(field) << int(Qt::Key_Enter)
                                              << int(Qt::KeypadModifier);
            QTest::addRow("%s, Alt+Down", field) << QString::fromLatin1(field) << int(Qt::Key_Down)
                                                 << int(Qt::AltModifier);
            QTest::addRow("%s, F4", field) << QString::fromLatin1(field) << int(Qt::Key_F4) << 0;
        }
    }
    void pickerFieldsOpenFromTheKeyboard()
    {
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        SignedInWindow w;
        QVERIFY(w.start());
        auto *swap = new ShiftSwapFormController(w.profiles(), w.app.get());
        int dates = 0;
        int times = 0;
        auto *form = new ShiftSwapDialog(
            swap, [&](QWidget *, QDate) { ++dates; return std::optional<QDate>(QDate(2025, 6, 7)); },
            [&](QWidget *, QTime, const QString &) { ++times; return std::optional<QTime>(QTime(7, 30)); },
            w.app.get());
        std::unique_ptr<QDialog> closing(form);
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
        QSignalSpy sends(form->sendButton(), &QAbstractButton::clicked);

        QWidget *target = field == u"date" ? static_cast<QWidget *>(form->oldDateField())
                                           : form->timeBox(ShiftSwapDialog::Slot::OldShiftStart);
        target->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(field == u"date" ? dates : times, 1);
        QCOMPARE(sends.size(), 0);
        if (field == u"date")
            QCOMPARE(form->oldDateField()->text(), u"07/06/2025"_qs);
        else
            QCOMPARE(swap->time(ShiftSwapDialog::Slot::OldShiftStart), std::optional<QTime>(QTime(7, 30)));

        // Other keys leave it closed; a letter types nothing into the date.
        QTest::keyClick(target, Qt::Key_Down);
        QTest::keyClicks(target, u"x"_qs);
        QCOMPARE(dates + times, 1);
        QCOMPARE(form->oldDateField()->text(), field == u"date" ? u"07/06/2025"_qs : QString());
    }

    // A field whose value may be left out (a time of the swap request, the
    // poll's expiry) is emptied by Delete or Backspace while it has the
    // keyboard, as a line written in is; the picker stays closed and the
    // rest of the form keeps its values.
    void anOptionalValueIsEmptiedByDeleteOrBackspace_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        for (const char *field : {"swap time", "poll expiry"}) {
            QTest::addRow("%s, Delete", field) << QString::fromLatin1(field) << int(Qt::Key_Delete);
            QTest::addRow("%s, Backspace", field) << QString::fromLatin1(field) << int(Qt::Key_Backspace);
        }
    }
    void anOptionalValueIsEmptiedByDeleteOrBackspace()
    {
        QFETCH(QString, field);
        QFETCH(int, key);
        SignedInWindow w;
        QVERIFY(w.start());
        QDialog *form = nullptr;
        QWidget *target = nullptr;
        QWidget *other = nullptr;
        std::function<bool()> isSet;
        std::function<bool()> othersKept;
        ShiftSwapFormController *swap = nullptr;
        if (field == u"swap time") {
            swap = new ShiftSwapFormController(w.profiles(), w.app.get());
            auto *dialog = new ShiftSwapDialog(
                swap, [](QWidget *, QDate) { return std::optional<QDate>(); },
                [](QWidget *, QTime, const QString &) { return std::optional<QTime>(); }, w.app.get());
            swap->setTime(ShiftSwapDialog::Slot::OldBreakStart, QTime(12, 0));
            swap->setTime(ShiftSwapDialog::Slot::OldBreakEnd, QTime(13, 0));
            target = dialog->timeBox(ShiftSwapDialog::Slot::OldBreakStart);
            other = dialog->timeBox(ShiftSwapDialog::Slot::NewBreakStart);
            isSet = [swap] { return swap->time(ShiftSwapDialog::Slot::OldBreakStart).has_value(); };
            othersKept = [swap] { return swap->time(ShiftSwapDialog::Slot::OldBreakEnd) == QTime(13, 0); };
            form = dialog;
        } else {
            auto *dialog = new AddPollDialog(w.profiles(), std::nullopt, w.app.get());
            dialog->editor()->pickExpiryDay(QDate::currentDate().addDays(3));
            target = dialog->findChild<QWidget *>(QStringLiteral("pollExpiryRow"));
            other = dialog->findChild<QLineEdit *>();
            isSet = [dialog] { return dialog->editor()->expiresAt().has_value(); };
            othersKept = [dialog] { return dialog->editor()->options().size() == PollEditorController::minOptions; };
            form = dialog;
        }
        std::unique_ptr<QDialog> closing(form);
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
        QVERIFY(isSet());

        // Another field's key empties nothing of it.
        other->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(other->hasFocus());
        QTest::keyClick(other, Qt::Key(key));
        QVERIFY(isSet());

        target->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key(key));
        QVERIFY(!isSet());
        QVERIFY(othersKept());
        QVERIFY(form->isVisible());
        QCOMPARE(QApplication::activeWindow(), form);
        if (swap)
            QCOMPARE(form->findChildren<QLabel *>(QStringLiteral("timeText")).at(2)->text(), u"HH:MM"_qs);
    }
};

QTEST_MAIN(KeyboardFocusTest)
#include "test_keyboard_focus.moc"
