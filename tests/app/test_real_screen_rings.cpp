// The focus ring on the real screen, with no window manager and with one
// (openbox), at 1600 and 800 px: in the sections where it sat worst (the
// home tab with its statistics, birthdays and the bell, the news board, the
// procedures with their floating +, the plans with the price table) every
// stop Tab reaches is looked at (KeyboardTour::ringFaultsOf): its ring keeps
// clear of text and never goes round a whole area. A part of the
// procedures' list reached by the keys lies clear of the floating +. The
// rings are kept as one picture per case, for the eye.

#include "support/keyboard_tour.h"
#include "support/real_screen.h"
#include "support/real_screen_desk.h"
#include "support/shown_dialog.h"

#include "app/my_app.h"
#include "widgets/behaviour/focus_mark.h"
#include "widgets/behaviour/painted_parts.h"
#include "widgets/behaviour/tab_chain.h"
#include "widgets/common/floating_add_button.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/common/speed_dial.h"
#include "widgets/procedures/procedure_list.h"
#include "widgets/shell/dashboard_header.h"
#include "widgets/shell/dashboard_screen.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

using RealScreen::globalRect;
using RealScreen::keys;
using RealScreen::screenPicture;

// Drives the application's real window and judges keyboard focus marks in two data-driven tests
// that share one desk, opened in initTestCase and stopped in cleanupTestCase. The first walks the
// Tab stops of a section, gathers faults and ring pictures as it goes, and fails only at the end
// with the whole list. The second uses the mouse alone and compares a control's picture before and
// after, pixel by pixel. Both place the window first, wait for it to settle, and save their final
// pictures ahead of the closing checks. The helpers here let pending paints through, lay pictures
// out on one sheet and find buttons by their text.
void letPaint()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(10);
    }
}

// Pictures laid out in rows, for the eye.
QImage sheetOf(const QList<QImage> &pieces)
{
    // Places are worked out first and painted afterwards, because the sheet's height is known only
    // once the last piece has its row. Pieces of 600×50, 600×80 and 300×40 go to x 0, 608 and,
    // since 1216 + 300 passes 1400, to a new row at y 80 + 8 = 88; the sheet is 128 high.
    constexpr int width = 1400;
    int x = 0;
    int y = 0;
    int row = 0;
    QList<QPoint> at;
    for (const QImage &piece : pieces) {
        // The x > 0 test keeps a piece wider than the sheet from leaving an empty row before it:
        // it stays at the left edge and its right part is cut off.
        if (x > 0 && x + piece.width() > width) {
            x = 0;
            y += row + 8;
            row = 0;
        }
        at << QPoint(x, y);
        x += piece.width() + 8;
        row = std::max(row, piece.height());
    }
    // At least 1 px high, since an image of height 0 would be null and could not be painted on.
    QImage sheet(width, std::max(1, y + row), QImage::Format_RGB32);
    sheet.fill(Qt::darkGray);
    QPainter painter(&sheet);
    for (qsizetype i = 0; i < pieces.size(); ++i)
        painter.drawImage(at.at(i), pieces.at(i));
    return sheet;
}

// The visible push button in `root` that reads `text`.
QPushButton *visibleButton(QWidget *root, const QString &text)
{
    // Takes the first match in findChildren order. The text must match whole, apart from spaces at
    // its ends, and a disabled button does not count, so a caller can poll until the button is
    // ready to be clicked.
    for (QPushButton *button : root->findChildren<QPushButton *>())
        if (button->isVisible() && button->isEnabled() && button->text().trimmed() == text)
            return button;
    return nullptr;
}

} // namespace

// The window lives on from row to row, so a test must not count on the size, section or page an
// earlier row left: each places the window and goes to its page itself.
class RealScreenRingsTest : public QObject {
    Q_OBJECT

    RealScreen::Desk m_desk;
    // Set once in initTestCase; file names are appended to it after a slash.
    QString m_shots;

    DashboardScreen *dashboard() const { return m_desk.dashboard(); }

    // `w` brought into view in every page around it, as Tab brings it, and
    // given the focus as Tab gives it.
    bool tabTo(QWidget *w)
    {
        // Climbs from the innermost page outwards, so that nested scroll areas each do their part.
        // The isAncestorOf test limits this to widgets inside the scrolled content; an area's own
        // scroll bars, for one, are not part of it. The 16 px margin leaves room for a ring
        // outside the widget's edge.
        for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
            if (auto *area = qobject_cast<QScrollArea *>(p); area && area->widget() && area->widget()->isAncestorOf(w))
                area->ensureWidgetVisible(w, 16, 16);
        // Each poll takes one step: first the window is made active, then the focus is set,
        // because hasFocus() stays false in a window that is not active. Asking again also covers
        // a window manager that grants activation late.
        const bool focused = QTest::qWaitFor([&] {
            if (QApplication::activeWindow() != w->window())
                w->window()->activateWindow();
            else if (!w->hasFocus())
                w->setFocus(Qt::TabFocusReason);
            return w->hasFocus();
        }, TestWait::boundMs);
        letPaint();
        return focused;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString why = RealScreen::whyNoScreen();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        m_shots = RealScreen::picturesFolder(QStringLiteral("real_screen_rings"));
        QVERIFY2(m_desk.open(), qPrintable(m_desk.errorString()));
    }

    void cleanupTestCase() { m_desk.stop(); }

    void cleanup()
    {
        // Runs after each data row, a failed one too, so a dialog left open by an early return
        // does not stand over the window in the next row.
        m_desk.closeDialogs();
        QTRY_VERIFY(!TestDialogs::shownDialog());
    }

    void ringsKeepClear_data()
    {
        QTest::addColumn<bool>("windowManager");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("section");
        const QList<std::pair<int, const char *>> sections = {{DashboardScreen::inicial, "home"},
                                                              {DashboardScreen::atualizacoes, "news"},
                                                              {DashboardScreen::rh, "hr"},
                                                              {DashboardScreen::procedimentos, "procedures"},
                                                              {DashboardScreen::educacional, "education"},
                                                              {DashboardScreen::convenios, "plans"}};
        // Gives 2 × 2 × 6 = 24 rows, the twelve without a window manager first, so the manager
        // changes only once within this test. The row's name later becomes its file name.
        for (const bool manager : {false, true})
            for (const int width : {1600, 800})
                for (const auto &[section, name] : sections)
                    QTest::addRow("%s, %d px, %s", manager ? "openbox" : "no window manager", width, name)
                        << manager << width << section;
    }
    void ringsKeepClear()
    {
        QFETCH(bool, windowManager);
        QFETCH(int, width);
        QFETCH(int, section);
        QVERIFY(m_desk.placeWindow(windowManager, QSize(width, 1000)));
        dashboard()->onNavItemTapped(section);
        QVERIFY(m_desk.settle());
        QTest::qWait(300);
        // A key first: the ring shows after the keyboard.
        QVERIFY(keys({QStringLiteral("Tab")}));

        QWidget *within = dashboard()->section(section);
        QVERIFY(within);
        QList<QWidget *> stops = TabChain::stops(within);
        // The bell belongs to the header, outside the section's own widgets, so the section's Tab
        // chain lacks it and it is put in front by hand.
        if (section == DashboardScreen::inicial)
            stops.prepend(dashboard()->header()->notificationBell());
        QStringList faults;
        QList<QImage> rings;
        for (QWidget *stop : std::as_const(stops)) {
            // Asked at the stop's own turn rather than when the list was made, as moving the focus
            // through earlier stops may have changed what is shown or enabled.
            if (!stop || !stop->isVisible() || !stop->isEnabled())
                continue;
            // A stop that refuses the focus is noted and passed over, so one run reports the
            // faults of the whole section instead of ending at the first.
            if (!tabTo(stop)) {
                faults << KeyboardTour::describe(stop) + QStringLiteral(": does not take the focus");
                continue;
            }
            const QStringList found = KeyboardTour::ringFaultsOf(stop);
            faults << found;
            if (QWidget *ring = FocusMark::ring()) {
                // The 12 px around the ring bring neighbouring text into the picture, so a ring
                // that comes too close can be seen as such.
                const QImage look = screenPicture(globalRect(ring).adjusted(-12, -12, 12, 12));
                rings << look;
                // Numbered by the running total of faults: a stop that adds two to an earlier
                // three is kept as fault_5.png.
                if (!found.isEmpty())
                    look.save(m_shots + QStringLiteral("/fault_%1.png").arg(faults.size()));
            }
        }

        // The procedures' parts reached by the keys lie clear of the +.
        if (section == DashboardScreen::procedimentos) {
            auto *list = within->findChild<ProcedureList::View *>();
            QVERIFY(list);
            QList<QWidget *> floating;
            // Searched from the window rather than the section, so a floating button laid over the
            // section by another parent is found too.
            for (QWidget *w : dashboard()->window()->findChildren<QWidget *>())
                if (w->isVisible() && (qobject_cast<FloatingAddButton *>(w) || qobject_cast<SpeedDial *>(w)))
                    floating << w;
            PaintedParts *parts = PaintedParts::of(list);
            QVERIFY(parts);
            QVERIFY(tabTo(list));
            // The list's parts are painted, not widgets, so they are no stops of their own in the
            // loop above: the list takes the focus once and the current part is then moved row by
            // row.
            for (int row = 0; row < list->model()->rowCount(); ++row) {
                for (const ProcedureList::Part part : {ProcedureList::Part::Toggle}) {
                    parts->setCurrent(row, int(part));
                    letPaint();
                    // A row whose part did not become current cannot be reached this way and is
                    // skipped, not counted as a fault.
                    if (!parts->current() || parts->current()->row != row)
                        continue;
                    const QRect shown(list->viewport()->mapToGlobal(list->visualRect(list->model()->index(row, 0)).topLeft()), QSize());
                    Q_UNUSED(shown);
                    const int id = list->entryModel()->entryAt(row).procedimento.id;
                    // Looked up by the entry's id, not its row, and only after the part became
                    // current and was painted, since any scrolling on the way moves the rectangle.
                    const QRect at = list->partRect(id, part);
                    const QRect global(list->viewport()->mapToGlobal(at.topLeft()), at.size());
                    // Both rectangles are in screen coordinates. Touching is still clear: a part
                    // at y 860, 40 high, ends at 899 and does not meet a button that starts at
                    // 900.
                    for (const QWidget *over : std::as_const(floating))
                        if (globalRect(over).intersects(global))
                            faults << QStringLiteral("row %1: \"Ver Detalhes\" lies under the floating + at %2,%3")
                                          .arg(row).arg(global.x()).arg(global.y());
                }
            }
            rings << screenPicture(globalRect(list->window()));
        }

        // The comma pairs are replaced before the single spaces, or the commas would stay in the
        // name: "openbox, 800 px, news" becomes openbox_800_px_news.
        const QString stem = m_shots + QLatin1Char('/')
                             + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1String(", "), QLatin1String("_")).replace(u' ', u'_');
        screenPicture().save(stem + QStringLiteral("_screen.png"));
        if (!rings.isEmpty())
            sheetOf(rings).save(stem + QStringLiteral("_rings.png"));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("\n  ") + faults.join(QStringLiteral("\n  "))));
    }

    // After the mouse alone no mark stays once the pointer has gone: the
    // refusal's "Confirmar Recusa" pressed with the justification empty,
    // the pointer then moved away; a plan card's ⋮ whose menu opened
    // "Editar", the dialog closed by "CANCELAR". Each looks as it did before
    // the pointer came.
    void noMarkAfterTheMouseAlone_data()
    {
        QTest::addColumn<bool>("windowManager");
        QTest::addColumn<QString>("control");
        // The control's name chooses the branch below; together with the window manager it makes
        // four rows.
        for (const bool manager : {false, true})
            for (const char *control : {"Confirmar Recusa", "plan menu"})
                QTest::addRow("%s, %s", manager ? "openbox" : "no window manager", control)
                    << manager << QString::fromUtf8(control);
    }
    void noMarkAfterTheMouseAlone()
    {
        QFETCH(bool, windowManager);
        QFETCH(QString, control);
        QVERIFY(m_desk.placeWindow(windowManager, QSize(1600, 1000)));
        // `at` is in screen coordinates, and a null point stands for the middle of `w`. The click
        // is sent only if the pointer could be placed.
        const auto clickOn = [](const QWidget *w, QPoint at = {}) {
            return RealScreen::pointAt(at.isNull() ? globalRect(w).center() : at) && RealScreen::click();
        };
        // Used for both pictures, so they are taken after the same wait and with the same 6 px
        // margin, in which a mark drawn outside the control would show.
        const auto picture = [](const QWidget *w) {
            letPaint();
            QTest::qWait(300);
            return screenPicture(globalRect(w).adjusted(-6, -6, 6, 6));
        };
        // Guarded, because dialogs close and pages may be rebuilt between the two pictures; a
        // control deleted meanwhile turns null and fails the check below instead of being read.
        QPointer<QWidget> looked;
        QImage before;
        QPoint away;
        if (control == u"Confirmar Recusa") {
            QVERIFY(m_desk.window()->navigator()->pushNamed(Routes::rhShiftChange, {}));
            QVERIFY(m_desk.settle());
            QPushButton *refuse = nullptr;
            // The assignment sits inside the polled condition, so the button is searched for anew
            // on each try until the page shows it.
            QTRY_VERIFY_WITH_TIMEOUT((refuse = visibleButton(m_desk.window(), u"Recusar"_qs)), TestWait::boundMs);
            QVERIFY(clickOn(refuse));
            QDialog *dialog = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((dialog = TestDialogs::shownDialog(u"refuseDialog"_qs)), TestWait::boundMs);
            QTest::qWait(400);
            auto *confirm = dialog->findChild<QPushButton *>(u"confirmRefusalButton"_qs);
            QVERIFY(confirm);
            // A spot near the dialog's corner, away from the button. The pointer rests here for
            // both pictures, so hovering cannot account for a difference.
            away = globalRect(dialog).topLeft() + QPoint(20, 12);
            QVERIFY(RealScreen::pointAt(away));
            before = picture(confirm);
            QVERIFY(clickOn(confirm));
            // The error shown for the empty justification proves that the press reached the
            // button; without it, an unchanged picture would say nothing.
            QTRY_VERIFY(dialog->findChild<QLabel *>(u"justificationError"_qs)->isVisible());
            QTest::qWait(400);
            QVERIFY(RealScreen::pointAt(away));
            looked = confirm;
        } else {
            dashboard()->onNavItemTapped(DashboardScreen::convenios);
            QVERIFY(m_desk.settle());
            QToolButton *menu = nullptr;
            // The left side of && assigns and tests for null, so isVisible() is asked only of a
            // button that was found.
            QTRY_VERIFY_WITH_TIMEOUT((menu = dashboard()->findChild<QToolButton *>(u"cardMenu"_qs)) && menu->isVisible(),
                                     TestWait::boundMs);
            for (QWidget *p = menu->parentWidget(); p; p = p->parentWidget())
                if (auto *area = qobject_cast<QScrollArea *>(p); area && area->widget() && area->widget()->isAncestorOf(menu))
                    area->ensureWidgetVisible(menu, 60, 200);
            away = globalRect(dashboard()->header()).topLeft() + QPoint(2, 2);
            QVERIFY(RealScreen::pointAt(away));
            before = picture(menu);
            QVERIFY(clickOn(menu));
            QMenu *popup = nullptr;
            QTRY_VERIFY((popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
            QAction *edit = nullptr;
            for (QAction *action : popup->actions())
                if (action->text().contains(u"Editar"_qs))
                    edit = action;
            QVERIFY(edit);
            QTest::qWait(300);
            // actionGeometry is relative to the popup, hence the mapping: the entry itself is
            // clicked on the screen, not triggered in code, which keeps the whole path to the
            // mouse.
            QVERIFY(clickOn(popup, popup->mapToGlobal(popup->actionGeometry(edit).center())));
            QDialog *dialog = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((dialog = TestDialogs::shownDialog()), TestWait::boundMs);
            QTest::qWait(400);
            QPushButton *cancel = visibleButton(dialog, u"CANCELAR"_qs);
            QVERIFY(cancel);
            QVERIFY(clickOn(cancel));
            QTRY_VERIFY(!TestDialogs::shownDialog());
            looked = menu;
        }
        QVERIFY(looked);
        const QImage after = picture(looked);
        const QString stem = m_shots + QLatin1Char('/')
                             + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1String(", "), QLatin1String("_")).replace(u' ', u'_');
        before.save(stem + QStringLiteral("_before.png"));
        after.save(stem + QStringLiteral("_after.png"));
        screenPicture().save(stem + QStringLiteral("_screen.png"));
        QVERIFY(!FocusMark::ring());
        // Sizes first: pictures of different size are unequal anyway, and this check names both
        // sizes. The comparison after it is exact, so a single changed pixel fails the row.
        QCOMPARE(after.size(), before.size());
        QVERIFY2(after == before, qPrintable(stem));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in this source
// file and not in a header.
int main(int argc, char *argv[]) { return RealScreen::exec<RealScreenRingsTest>(argc, argv, __FILE__); }

#include "test_real_screen_rings.moc"
