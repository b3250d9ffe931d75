// Drop-down lists and menus open inside the application window they belong
// to, whatever room the screen has beyond it; a drop-down opened by keys
// starts where the person left it; a text too long for its place ends in
// "…" with the whole text in its tool tip: the closed drop-down, an entry of
// a plain list.

#include "app/app_setup.h"
#include "widgets/behaviour/whole_rows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QHelpEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

QString rectText(const QRect &r) { return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

QComboBox *comboWith(int entries, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    for (int i = 1; i <= entries; ++i)
        combo->addItem(QStringLiteral("Unidade Varena %1").arg(i));
    return combo;
}

// Whether every entry the open list shows shows whole (and at least one).
bool showsWholeEntries(const QAbstractItemView *view)
{
    const QRect shown = view->viewport()->rect();
    int whole = 0;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QRect entry = view->visualRect(view->model()->index(row, 0));
        if (shown.contains(entry))
            ++whole;
        else if (shown.intersects(entry))
            return false;
    }
    return whole > 0;
}

// Asks `widget` for its tool tip at `pos`, as the pointer resting there does.
void askToolTip(QWidget *widget, QPoint pos)
{
    QHelpEvent help(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &help);
}

} // namespace

class PopupPlacesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        AppSetup::loadFonts();
        AppSetup::applyLooksAndBehaviour(*qApp);
    }

    void cleanup()
    {
        QToolTip::hideText();
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }

    // The window leaves the screen room below it, as an 800 × 600 window on
    // a larger screen does: the list still keeps to the window.
    void listOpensInsideItsWindow_data()
    {
        QTest::addColumn<int>("fieldTop");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("side");
        QTest::newRow("room below") << 20 << 5 << u"below"_qs;
        QTest::newRow("room above only") << 300 << 6 << u"above"_qs;
        QTest::newRow("room on neither side, more above") << 230 << 10 << u"shorter above"_qs;
        QTest::newRow("room on neither side, more below") << 110 << 10 << u"shorter below"_qs;
    }
    void listOpensInsideItsWindow()
    {
        QFETCH(int, fieldTop);
        QFETCH(int, entries);
        QFETCH(QString, side);
        QWidget window;
        QComboBox *combo = comboWith(entries, &window);
        combo->setGeometry(20, fieldTop, 240, 44);
        window.setGeometry(60, 40, 400, 360);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.screen()->geometry().bottom() > window.geometry().bottom() + 200);

        combo->showPopup();
        QAbstractItemView *view = combo->view();
        QWidget *popup = view->window();
        QTRY_VERIFY(popup->isVisible());
        const QRect field(combo->mapToGlobal(QPoint(0, 0)), combo->size());
        QString why;
        const bool placed = QTest::qWaitFor([&] {
            const QRect list = popup->geometry();
            why = QStringLiteral("list at %1, field at %2, window at %3")
                      .arg(rectText(list), rectText(field), rectText(window.geometry()));
            const bool below = list.top() >= field.bottom() - 1;
            const bool above = list.bottom() <= field.top() + 1;
            return window.geometry().contains(list) && showsWholeEntries(view)
                   && (side.endsWith(u"below") ? below : above)
                   && (view->verticalScrollBar()->maximum() > 0) == side.startsWith(u"shorter");
        });
        QVERIFY2(placed, qPrintable(why));
    }

    // The room of a list in a dialog is the application's window, not the
    // dialog: a short dialog's list opens below it, inside the window.
    void listOfADialogKeepsToTheApplicationWindow()
    {
        QWidget window;
        window.setGeometry(60, 40, 500, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QDialog dialog(&window);
        auto *column = new QVBoxLayout(&dialog);
        QComboBox *combo = comboWith(8, &dialog);
        column->addWidget(combo);
        dialog.resize(300, 80);
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        combo->showPopup();
        QWidget *popup = combo->view()->window();
        QTRY_VERIFY(popup->isVisible());
        QTRY_VERIFY2(popup->geometry().bottom() > dialog.geometry().bottom()
                         && window.geometry().contains(popup->geometry()),
                     qPrintable(rectText(popup->geometry()) + u" in "_qs + rectText(window.geometry())));
        combo->hidePopup();
    }

    // Alt+Down, F4 and space open the list on the chosen entry, marked as
    // chosen; the first Down goes to the entry after it, or to the first
    // when nothing is chosen; Enter chooses it.
    void listOpenedByKeysStartsAtTheChosenEntry_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("chosen");
        for (const int chosen : {2, -1}) {
            const QByteArray what = chosen < 0 ? "nothing chosen" : "third chosen";
            QTest::newRow(("alt+down, " + what).constData()) << int(Qt::Key_Down) << int(Qt::AltModifier) << chosen;
            QTest::newRow(("f4, " + what).constData()) << int(Qt::Key_F4) << int(Qt::NoModifier) << chosen;
            QTest::newRow(("space, " + what).constData()) << int(Qt::Key_Space) << int(Qt::NoModifier) << chosen;
        }
    }
    void listOpenedByKeysStartsAtTheChosenEntry()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, chosen);
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        QComboBox *combo = comboWith(5, nullptr);
        combo->setPlaceholderText(u"Unidade de Atendimento"_qs);
        combo->setCurrentIndex(chosen);
        column->addWidget(combo);
        column->addStretch();
        window.setGeometry(60, 40, 400, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        combo->setFocus();
        QTRY_VERIFY(combo->hasFocus());

        QTest::keyClick(combo, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QAbstractItemView *view = combo->view();
        QTRY_VERIFY(view->isVisible() && view->hasFocus());
        const QModelIndex current = view->currentIndex();
        QCOMPARE(current.row(), chosen);
        if (chosen >= 0) {
            QVERIFY(view->selectionModel()->isSelected(current));
            // Drawn on the chosen entries' grey.
            const QRect entry = view->visualRect(current);
            const QImage picture = view->viewport()->grab().toImage();
            QCOMPARE(QColor(picture.pixel(entry.left() + 4, entry.center().y())), QColor(0xF2, 0xF2, 0xF2));
        } else {
            QVERIFY(!view->selectionModel()->hasSelection());
        }

        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->currentIndex().row(), chosen + 1);
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(combo->currentIndex(), chosen + 1);
    }

    // A chosen entry (or the placeholder) too long for the closed field's
    // box ends in "…" before the arrow, and the field's tool tip shows it
    // whole; one that fits shows as it is, with no tool tip.
    void closedFieldShortensALongEntry_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("placeholder");
        QTest::addColumn<bool>("fitted");   // the field as wide as its entry asks
        QTest::addColumn<bool>("shortened");
        const QString longEntry = u"Treinamento de atendimento humanizado - Varena Barra"_qs;
        QTest::newRow("long entry") << longEntry << false << false << true;
        QTest::newRow("long placeholder") << longEntry << true << false << true;
        QTest::newRow("short entry") << u"Plantão"_qs << false << false << false;
        QTest::newRow("field fitted to its entry") << longEntry << false << true << false;
    }
    void closedFieldShortensALongEntry()
    {
        QFETCH(QString, entry);
        QFETCH(bool, placeholder);
        QFETCH(bool, fitted);
        QFETCH(bool, shortened);
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *combo = new QComboBox;
        if (fitted)
            combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        else
            combo->setFixedWidth(220);
        if (placeholder) {
            combo->addItem(u"Plantão"_qs);
            combo->setPlaceholderText(entry);
            combo->setCurrentIndex(-1);
        } else {
            combo->addItem(entry);
        }
        // The same field showing, as its own entry, the text it is given.
        auto *twin = new QComboBox;
        column->addWidget(combo, 0, Qt::AlignLeft);
        column->addWidget(twin, 0, Qt::AlignLeft);
        // Neither shows the focus.
        combo->setFocusPolicy(Qt::NoFocus);
        twin->setFocusPolicy(Qt::NoFocus);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QString shown = WholeRows::shownText(combo);
        QCOMPARE(shown != entry, shortened);
        if (shortened)
            QVERIFY2(shown.endsWith(u'…') && entry.startsWith(shown.chopped(1)), qPrintable(shown));
        if (placeholder) {
            twin->addItem(u"Plantão"_qs);
            twin->setPlaceholderText(shown);
            twin->setCurrentIndex(-1);
        } else {
            twin->addItem(shown);
        }
        twin->setFixedSize(combo->size());
        QCOMPARE(WholeRows::shownText(twin), shown);
        QCOMPARE(combo->grab().toImage(), twin->grab().toImage());

        askToolTip(combo, combo->rect().center());
        if (shortened) {
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), entry);
        } else {
            QVERIFY(!QToolTip::isVisible());
        }
    }

    // A plain list (names in a dialog, a completer's) shows an entry it
    // cuts whole in its tool tip, and none over an entry that fits.
    void aListShowsACutEntryWholeOnHover()
    {
        const QString longName = u"Dra. Maria Eduarda Albuquerque Cavalcanti de Vasconcelos"_qs;
        QListWidget list;
        list.addItems({u"Dra. Ana Lima"_qs, longName});
        list.setFixedSize(200, 120);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));

        askToolTip(list.viewport(), list.visualItemRect(list.item(1)).center());
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), longName);
        askToolTip(list.viewport(), list.visualItemRect(list.item(0)).center());
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    // A menu asked for at the pointer opens on the other side of it where
    // the window's edge would cut it; one asked for elsewhere (under its
    // button) moves just inside; one that fits stays where it was asked.
    // In a dialog the room is the application's window.
    void menuOpensInsideItsWindow_data()
    {
        QTest::addColumn<QPoint>("at");        // in the window
        QTest::addColumn<bool>("atPointer");
        QTest::addColumn<bool>("inDialog");
        QTest::addColumn<QString>("expected");   // the corner the menu keeps: where it was asked, or where it ends
        QTest::newRow("fits") << QPoint(40, 40) << true << false << u"top-left at it"_qs;
        QTest::newRow("at the pointer by the right edge") << QPoint(390, 40) << true << false << u"top-right at it"_qs;
        QTest::newRow("at the pointer by the bottom") << QPoint(40, 380) << true << false << u"bottom-left at it"_qs;
        QTest::newRow("at the pointer in the corner") << QPoint(390, 380) << true << false << u"bottom-right at it"_qs;
        QTest::newRow("under a button by the right edge") << QPoint(390, 40) << false << false << u"inside, right"_qs;
        QTest::newRow("under a button by the bottom") << QPoint(40, 380) << false << false << u"inside, bottom"_qs;
        QTest::newRow("past a dialog's edge") << QPoint(150, 250) << true << true << u"top-left at it"_qs;
    }
    void menuOpensInsideItsWindow()
    {
        QFETCH(QPoint, at);
        QFETCH(bool, atPointer);
        QFETCH(bool, inDialog);
        QFETCH(QString, expected);
        QWidget window;
        window.setGeometry(60, 40, 400, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QDialog dialog(&window);
        if (inDialog) {
            dialog.resize(300, 200);
            dialog.open();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        }
        auto *menu = new QMenu(inDialog ? static_cast<QWidget *>(&dialog) : &window);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const char *entry : {"Editar", "Excluir", "Copiar link da notícia"})
            menu->addAction(QString::fromUtf8(entry));
        const QPoint global = window.mapToGlobal(at);
        QCursor::setPos(atPointer ? global : window.geometry().topLeft() - QPoint(30, 30));
        menu->popup(global);
        QTRY_VERIFY(menu->isVisible());
        const QRect placed = menu->geometry();
        const QRect room = window.geometry();
        const QString why = QStringLiteral("menu at %1 asked at %2, window at %3")
                                .arg(rectText(placed))
                                .arg(QStringLiteral("%1,%2").arg(global.x()).arg(global.y()))
                                .arg(rectText(room));
        QVERIFY2(room.contains(placed), qPrintable(why));
        if (expected == u"top-left at it")
            QVERIFY2(placed.topLeft() == global, qPrintable(why));
        else if (expected == u"top-right at it")
            QVERIFY2(placed.right() == global.x() - 1 && placed.top() == global.y(), qPrintable(why));
        else if (expected == u"bottom-left at it")
            QVERIFY2(placed.left() == global.x() && placed.bottom() == global.y() - 1, qPrintable(why));
        else if (expected == u"bottom-right at it")
            QVERIFY2(placed.bottomRight() == global - QPoint(1, 1), qPrintable(why));
        else if (expected == u"inside, right")
            QVERIFY2(placed.right() == room.right() && placed.top() == global.y(), qPrintable(why));
        else
            QVERIFY2(placed.bottom() == room.bottom() && placed.left() == global.x(), qPrintable(why));
        if (inDialog)
            QVERIFY2(!dialog.geometry().contains(placed), qPrintable(why));
        menu->close();
    }
};

QTEST_MAIN(PopupPlacesTest)
#include "test_popup_places.moc"
