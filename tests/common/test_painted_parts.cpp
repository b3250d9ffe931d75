// The keyboard of a view that paints the parts a click acts on: one Tab
// stop whose arrows walk the parts (past rows without one), Enter and space
// pressing the part reached, the mark for the keyboard only, the part
// reached brought into view, and no stop at all without a part.

#include "app/app_setup.h"
#include "support/keyboard.h"

#include "widgets/behaviour/focus_mark.h"
#include "widgets/behaviour/painted_parts.h"

#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

namespace {

using Place = PaintedParts::Place;
constexpr int kRowHeight = 40;

// A list of rows 40 px tall whose parts (0, 1, 2) stand side by side, 50 px
// apart; what each row offers is in `offered`.
struct Rows {
    QList<QList<int>> offered;
    QList<Place> pressed;
    QStandardItemModel model;
    QWidget window;
    QPushButton *before = new QPushButton(u"Antes"_qs);
    QListView *view = new QListView;
    QPushButton *after = new QPushButton(u"Depois"_qs);
    PaintedParts *keys = nullptr;

    explicit Rows(QList<QList<int>> parts, int viewHeight = 4 * kRowHeight) : offered(std::move(parts))
    {
        for (int row = 0; row < offered.size(); ++row) {
            auto *item = new QStandardItem(QString::number(row));
            item->setSizeHint(QSize(200, kRowHeight));
            model.appendRow(item);
        }
        view->setModel(&model);
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setFixedHeight(viewHeight);
        keys = PaintedParts::attach(view, {[this](int row) { return offered.value(row); },
                                           [this](int row, int part) {
                                               const QRect cell = view->visualRect(model.index(row, 0));
                                               return QRect(cell.left() + 10 + 50 * part, cell.top() + 5, 40, 30);
                                           },
                                           [this](int row, int part) { pressed.append({row, part}); }});
        auto *column = new QVBoxLayout(&window);
        column->addWidget(before);
        column->addWidget(view);
        column->addWidget(after);
    }
    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    bool at(int row, int part) const { return keys->current() == Place{row, part}; }
    QRect rectOf(int row, int part) const
    {
        return QRect(view->visualRect(model.index(row, 0)).left() + 10 + 50 * part,
                     view->visualRect(model.index(row, 0)).top() + 5, 40, 30);
    }
};

} // namespace

class PaintedPartsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppSetup::applyLooksAndBehaviour(*qApp); }

    // Tab stops once on the view; the arrows go from part to part and row
    // to row, passing rows that offer nothing and stopping at the ends; a
    // row that lacks the part left gets the one straight below it; Tab
    // comes back to where it left.
    void oneStopWhoseArrowsWalkTheParts()
    {
        Rows r({{0, 1}, {}, {1}, {0, 1, 2}});
        QVERIFY(r.show());
        r.before->setFocus(Qt::MouseFocusReason);
        Keyboard::press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), r.view);
        QVERIFY(r.at(0, 0));

        const struct {
            Qt::Key key;
            int row, part;
        } walk[] = {
            {Qt::Key_Left, 0, 0},  {Qt::Key_Right, 0, 1}, {Qt::Key_Right, 0, 1}, {Qt::Key_Down, 2, 1},
            {Qt::Key_Down, 3, 1},  {Qt::Key_Down, 3, 1},  {Qt::Key_Right, 3, 2}, {Qt::Key_Up, 2, 1},
            {Qt::Key_Up, 0, 1},    {Qt::Key_Up, 0, 1},    {Qt::Key_End, 3, 2},   {Qt::Key_Home, 0, 0},
            {Qt::Key_Down, 2, 1},
        };
        for (const auto &step : walk) {
            Keyboard::press(step.key);
            QVERIFY2(r.at(step.row, step.part), qPrintable(QStringLiteral("key %1").arg(step.key, 0, 16)));
        }
        QVERIFY(r.pressed.isEmpty());

        Keyboard::press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), r.after);
        Keyboard::press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), r.view);
        QVERIFY(r.at(2, 1));
    }

    // Enter, Return and space press the part reached, before a shortcut of
    // the window (a dialog's default button) could take them; a click marks
    // the part it lands on without showing the mark, which the next key
    // shows.
    void keysPressThePartAndClicksMarkIt()
    {
        Rows r({{0, 1}, {2}});
        int shortcuts = 0;
        for (QKeySequence key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Space)}) {
            auto *shortcut = new QShortcut(key, &r.window);
            QObject::connect(shortcut, &QShortcut::activated, [&shortcuts] { ++shortcuts; });
        }
        QVERIFY(r.show());

        QTest::mouseClick(r.view->viewport(), Qt::LeftButton, {}, r.rectOf(1, 2).center());
        QCOMPARE(QApplication::focusWidget(), r.view);
        QVERIFY(r.at(1, 2));
        QVERIFY(!PaintedParts::isMarked(r.view, 1, 2));
        Keyboard::press(Qt::Key_Return);
        QVERIFY(PaintedParts::isMarked(r.view, 1, 2));
        Keyboard::press(Qt::Key_Up);
        Keyboard::press(Qt::Key_Space);
        Keyboard::press(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(r.pressed, (QList<Place>{{1, 2}, {0, 1}, {0, 1}}));
        QCOMPARE(shortcuts, 0);
        QVERIFY(PaintedParts::isMarked(r.view, 0, 1));
        QVERIFY(!PaintedParts::isMarked(r.view, 1, 2));

        // A part gone (the row offers others now) hands the keyboard to what
        // the row still has.
        r.offered[0] = {0};
        r.keys->refresh();
        QVERIFY(r.at(0, 0));
        QTest::mouseClick(r.view->viewport(), Qt::LeftButton, {}, r.rectOf(1, 2).center());
        QVERIFY(!PaintedParts::isMarked(r.view, 1, 2));
    }

    // Without a part to press the view is no stop: Tab goes past it. Once a
    // row offers one (the model says so, or the view is told), it is one.
    void noPartNoStop()
    {
        Rows r(QList<QList<int>>{{}, {}});
        QVERIFY(r.show());
        QCOMPARE(r.view->focusPolicy(), Qt::NoFocus);
        r.before->setFocus(Qt::MouseFocusReason);
        Keyboard::press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), r.after);

        r.offered[1] = {0};
        r.model.item(1)->setText(u"agora com uma parte"_qs);
        QCOMPARE(r.view->focusPolicy(), Qt::StrongFocus);
        Keyboard::press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), r.view);
        QVERIFY(r.at(1, 0));
    }

    // The part reached comes into view: in the view that scrolls, and in
    // the page around a view as tall as its rows.
    void thePartReachedComesIntoView()
    {
        QList<QList<int>> parts(30, QList<int>{0});
        {
            Rows r(parts, 3 * kRowHeight);
            QVERIFY(r.show());
            r.view->setFocus(Qt::TabFocusReason);
            Keyboard::press(Qt::Key_End);
            QVERIFY(r.at(29, 0));
            QVERIFY(r.view->viewport()->rect().contains(r.rectOf(29, 0)));
            Keyboard::press(Qt::Key_Home);
            QCOMPARE(r.view->verticalScrollBar()->value(), 0);
        }
        QScrollArea page;
        Rows r(parts, 30 * kRowHeight + 4);
        page.setWidget(&r.window);
        page.setWidgetResizable(true);
        page.resize(300, 200);
        page.show();
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        r.view->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 12; ++i)
            Keyboard::press(Qt::Key_Down);
        QVERIFY(r.at(12, 0));
        const QRect shown(r.view->viewport()->mapTo(page.viewport(), r.rectOf(12, 0).topLeft()), r.rectOf(12, 0).size());
        QVERIFY2(page.viewport()->rect().contains(shown), qPrintable(QStringLiteral("top %1").arg(shown.top())));
    }
};

QTEST_MAIN(PaintedPartsTest)
#include "test_painted_parts.moc"
