// Whatever a click activates, the keyboard activates: every kind of control
// that acts on a click (buttons of each kind, cards, tiles, list rows and
// the buttons painted in them) is reached by Tab, shows the ring, and is
// pressed once by Enter and once by space, while the click still works.
// Enter on a focused button is that button's, never the dialog's default.

#include "app/app_setup.h"

#include "widgets/behaviour/focus_mark.h"
#include "widgets/behaviour/row_choice.h"
#include "widgets/behaviour/tap_target.h"
#include "widgets/common/hover_button.h"
#include "widgets/common/info_widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// A button that paints itself.
class PaintedButton : public HoverButton {
public:
    using HoverButton::HoverButton;

protected:
    void paintEvent(QPaintEvent *) override {}
};

// Two rows of a list, each with a painted button at its right end.
class RowsWithButton : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static QRect buttonIn(const QRect &cell) { return {cell.right() - 31, cell.top() + 4, 28, 28}; }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {200, 36}; }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        RowChoice::paintMark(*painter, option, index);
    }
};

// One control of a kind between two plain buttons, in a window of its own,
// counting what activates it.
struct Host {
    QWidget window;
    QPushButton *before = new QPushButton(QStringLiteral("Antes"));
    QWidget *control = nullptr;
    QWidget *clickAt = nullptr;   // what a click goes to (the control, or a row's cell)
    QPoint clickPoint;
    int activated = 0;
    QStringListModel rows{{QStringLiteral("Primeira"), QStringLiteral("Segunda")}};

    explicit Host(const QString &kind)
    {
        auto *layout = new QHBoxLayout(&window);
        layout->addWidget(before);
        const auto count = [this] { ++activated; };
        if (kind == u"tool button" || kind == u"painted button" || kind == u"push button") {
            QAbstractButton *button = nullptr;
            if (kind == u"tool button")
                button = new QToolButton;
            else if (kind == u"painted button")
                button = new PaintedButton;
            else
                button = new QPushButton(QStringLiteral("Abrir"));
            button->setMinimumSize(40, 40);
            QObject::connect(button, &QAbstractButton::clicked, count);
            control = button;
        } else if (kind == u"card") {
            // A card with a label in it: the label leaves the click to the card.
            auto *card = new QFrame;
            auto *inside = new QVBoxLayout(card);
            inside->addWidget(new QLabel(QStringLiteral("Dr. Ana Souza")));
            TapTarget::attach(card, count, 12);
            control = card;
        } else if (kind == u"tile") {
            auto *tile = new InfoWidgets::TapRow;
            auto *inside = new QVBoxLayout(tile);
            inside->addWidget(new QLabel(QStringLiteral("Ramal 204")));
            QObject::connect(tile, &InfoWidgets::TapRow::tapped, count);
            control = tile;
        } else {
            auto *list = new QListView;
            list->setModel(&rows);
            list->setItemDelegate(new RowsWithButton(list));
            RowChoice::attach(list, [count](const QModelIndex &) { count(); });
            control = list;
        }
        layout->addWidget(control);
        layout->addWidget(new QPushButton(QStringLiteral("Depois")));
        window.resize(500, 160);
        clickAt = control;
        if (auto *list = qobject_cast<QListView *>(control))
            clickAt = list->viewport();
    }

    bool show()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        clickPoint = clickAt->rect().center();
        if (auto *list = qobject_cast<QListView *>(control))
            clickPoint = list->visualRect(rows.index(1, 0)).center() - QPoint(40, 0);
        return true;
    }
};

QKeyEvent heldKey(Qt::Key key)
{
    return QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
}

} // namespace

class KeysActivateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppSetup::applyLooksAndBehaviour(*qApp); }

    void tabReachesItAndEnterAndSpaceActivateItOnce_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"tool button", "painted button", "push button", "card", "tile", "row"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void tabReachesItAndEnterAndSpaceActivateItOnce()
    {
        QFETCH(QString, kind);
        Host host(kind);
        QVERIFY(host.show());
        host.before->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(host.before, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), host.control);
        QVERIFY(FocusMark::isShown(host.control));
        if (kind != u"row")
            QVERIFY(FocusMark::ring());

        QTest::keyClick(host.control, Qt::Key_Return);
        QCOMPARE(host.activated, 1);
        QTest::keyClick(host.control, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(host.activated, 2);
        QTest::keyClick(host.control, Qt::Key_Space);
        QCOMPARE(host.activated, 3);
        // A held Enter presses once, not once per repeat.
        QKeyEvent repeat = heldKey(Qt::Key_Return);
        QApplication::sendEvent(host.control, &repeat);
        QCOMPARE(host.activated, 3);
        // Other keys do not activate it.
        QTest::keyClick(host.control, Qt::Key_A);
        QTest::keyClick(host.control, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(host.activated, 3);

        QTest::mouseClick(host.clickAt, Qt::LeftButton, {}, host.clickPoint);
        QCOMPARE(host.activated, 4);
        QVERIFY(!FocusMark::ring());
    }

    // In a dialog, Enter on a focused button presses that button and not the
    // dialog's default one; a push button that takes Enter itself (it is the
    // default while focused) is pressed once, not twice; a check box leaves
    // Enter to the form, which sends it.
    void enterInADialogIsTheFocusedButtons_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("focusedPresses");
        QTest::addColumn<int>("defaultPresses");
        QTest::newRow("tool button") << u"tool button"_qs << 1 << 0;
        QTest::newRow("push button, not default by focus") << u"plain push button"_qs << 1 << 0;
        QTest::newRow("push button, default by focus") << u"push button"_qs << 1 << 0;
        QTest::newRow("card") << u"card"_qs << 1 << 0;
        QTest::newRow("check box") << u"check box"_qs << 0 << 1;
    }
    void enterInADialogIsTheFocusedButtons()
    {
        QFETCH(QString, kind);
        QFETCH(int, focusedPresses);
        QFETCH(int, defaultPresses);
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        QWidget *focused = nullptr;
        int presses = 0;
        const auto count = [&presses] { ++presses; };
        if (kind == u"card") {
            focused = new QFrame;
            focused->setMinimumSize(80, 40);
            TapTarget::attach(focused, count);
        } else {
            QAbstractButton *button = nullptr;
            if (kind == u"tool button") {
                button = new QToolButton;
            } else if (kind == u"check box") {
                button = new QCheckBox(QStringLiteral("Lembrar"));
            } else {
                auto *push = new QPushButton(QStringLiteral("Olho"));
                push->setAutoDefault(kind == u"push button");
                button = push;
            }
            QObject::connect(button, &QAbstractButton::clicked, count);
            focused = button;
        }
        layout->addWidget(focused);
        auto *save = new QPushButton(QStringLiteral("Salvar"));
        save->setDefault(true);
        QSignalSpy saved(save, &QPushButton::clicked);
        layout->addWidget(save);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        focused->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(focused->hasFocus());

        QTest::keyClick(focused, Qt::Key_Return);
        QCOMPARE(presses, focusedPresses);
        QCOMPARE(saved.size(), defaultPresses);
    }

    // A button whose menu opens when it is pressed opens it on Enter, and
    // is not clicked after it.
    void enterOpensAButtonsMenu()
    {
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        auto *more = new QToolButton;
        more->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new QMenu(more);
        menu->addAction(QStringLiteral("Excluir"));
        more->setMenu(menu);
        layout->addWidget(more);
        QSignalSpy clicks(more, &QToolButton::clicked);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        more->setFocus(Qt::TabFocusReason);

        bool shown = false;
        QTimer::singleShot(0, menu, [&] {
            QTRY_VERIFY(menu->isVisible());
            shown = true;
            menu->close();
        });
        QTest::keyClick(more, Qt::Key_Return);
        QTRY_VERIFY(shown);
        QCOMPARE(clicks.size(), 0);
    }

    // A row's painted button is the stop after its row: Tab goes from the
    // row to the button and on out of the list, Shift+Tab comes back; Enter
    // there presses the button; the arrows go back to the rows. A list whose
    // rows are drawn anew keeps the keyboard's row.
    void aRowsButtonIsTheStopAfterIt()
    {
        Host host(u"row"_qs);
        auto *list = static_cast<QListView *>(host.control);
        QList<int> pressed;
        RowChoice::of(list)->setRowButtons(
            [list](const QModelIndex &row) { return QList<QRect>{RowsWithButton::buttonIn(list->visualRect(row))}; },
            [&pressed](const QModelIndex &row, int button, const QRect &) { pressed.append(row.row() * 10 + button); });
        QVERIFY(host.show());
        host.before->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(host.before, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), list);
        QCOMPARE(RowChoice::of(list)->button(), -1);

        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex().row(), 1);
        QTest::keyClick(list, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(RowChoice::of(list)->button(), 0);
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(pressed, QList<int>{10});
        QCOMPARE(host.activated, 0);

        QTest::keyClick(list, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(RowChoice::of(list)->button(), -1);
        QTest::keyClick(list, Qt::Key_Tab);
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(RowChoice::of(list)->button(), -1);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(host.activated, 1);

        // Shift+Tab from the next control comes in at the button.
        QTest::keyClick(list, Qt::Key_Tab);
        QTest::keyClick(list, Qt::Key_Tab);
        QTRY_VERIFY(!list->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_COMPARE(QApplication::focusWidget(), list);
        QCOMPARE(RowChoice::of(list)->button(), 0);

        QTest::keyClick(list, Qt::Key_Down);
        host.rows.setStringList({QStringLiteral("Primeira"), QStringLiteral("Segunda"), QStringLiteral("Terceira")});
        QCOMPARE(list->currentIndex().row(), 1);
    }
};

QTEST_MAIN(KeysActivateTest)
#include "test_keys_activate.moc"
