// The wheel on a real screen (turns through the X server), without a window
// manager and under openbox, in windows of 1600 and 800 px: it changes only
// what the person picked. A dialog that opens on a drop-down ("Registrar
// Troca de Plantão", "Adicionar Horário", the info item's form, "Adicionar
// Médico - Manhã") keeps its value under the wheel, the pointer resting on
// the field, until the person tabs away and back to it; then the wheel
// steps it. The education section's tab row, the plans' card strip and the
// HR page's poll strip let the wheel scroll the page; Shift with the wheel
// scrolls a strip sideways.

#include "support/real_screen.h"
#include "support/real_screen_desk.h"
#include "support/shown_dialog.h"

#include "app/my_app.h"
#include "models/medico_model.h"
#include "models/unidade_model.h"
#include "services/api_service.h"
#include "support/await_task.h"
#include "utils/api_constants.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/hr/rh_section.h"
#include "widgets/plans/convenios_section.h"
#include "widgets/polls/polls_strip.h"
#include "widgets/shell/dashboard_screen.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using RealScreen::globalRect;
using RealScreen::keys;
using RealScreen::pointAt;
using TestDialogs::shownDialogs;

// The value field that holds the keyboard (a drop-down, a spin box), if any.
QWidget *focusedField()
{
    for (QWidget *w = QApplication::focusWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w))
            return w;
    return nullptr;
}

QString valueOf(const QWidget *field)
{
    if (const auto *combo = qobject_cast<const QComboBox *>(field))
        return QStringLiteral("%1 %2").arg(combo->currentIndex()).arg(combo->currentText());
    return static_cast<const QAbstractSpinBox *>(field)->text();
}

// The X server's turns reach the application on its next turns of the loop.
void letTurnsArrive() { QTest::qWait(500); }

bool wheelHolding(const QString &key, const char *button)
{
    return RealScreen::xdotool({QStringLiteral("keydown"), key, QStringLiteral("click"), QString::fromLatin1(button),
                                QStringLiteral("keyup"), key});
}

} // namespace

class RealScreenWheelTest : public QObject {
    Q_OBJECT

    RealScreen::Desk m_desk;
    QList<Medico> m_medicos;
    QList<Unidade> m_unidades;

    DashboardScreen *dashboard() const { return m_desk.dashboard(); }
    Navigator *navigator() const { return m_desk.window()->navigator(); }

    void useWindowManager(bool on)
    {
        if (on == RealScreen::screen()->hasWindowManager())
            return;
        if (on)
            QVERIFY2(RealScreen::screen()->startWindowManager(), "openbox did not take the screen");
        else
            RealScreen::screen()->stopWindowManager();
        QVERIFY(QTest::qWaitForWindowExposed(m_desk.window()));
        if (on)
            QVERIFY2(RealScreen::framed(m_desk.window()), "openbox did not frame the window");
        m_desk.window()->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), m_desk.window());
    }

    void arrange(bool manager, int width)
    {
        useWindowManager(manager);
        const QSize size = width == 800 ? QSize(800, 600) : QSize(1600, 1000);
        if (m_desk.window()->size() != size)
            m_desk.window()->resize(size);
        QTRY_COMPARE(m_desk.window()->size(), size);
        QVERIFY(m_desk.settle());
    }

    // Clicks the visible button named `name` (object name or text) once the
    // current screen or top dialog shows it; from a timer, as a dialog run by
    // exec() would hold the click.
    static bool press(const QString &name)
    {
        QPointer<QAbstractButton> button;
        const bool found = QTest::qWaitFor([&] {
            QList<QWidget *> windows;
            for (QDialog *dialog : shownDialogs())
                windows.prepend(dialog);
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->isVisible() && !qobject_cast<QDialog *>(top))
                    windows << top;
            for (QWidget *window : std::as_const(windows))
                for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
                    if (b->isVisible() && b->isEnabled() && (b->objectName() == name || b->text() == name)) {
                        button = b;
                        return true;
                    }
            return false;
        }, TestWait::boundMs);
        if (found)
            QTimer::singleShot(0, button, [button] { button->click(); });
        return found;
    }

    // Opens the dialog of the row `name` as its screen or card opens it.
    void open(const QString &name)
    {
        if (name == u"swap") {
            // As the home tab's duty card opens it, by its route.
            Routes::ShiftChangeRegistration duty{m_medicos.first().name, m_unidades.first().nome,
                                                 QStringLiteral("07:00 - 19:00"), {}};
            auto *dialog = qobject_cast<QDialog *>(navigator()->buildNamed(Routes::registerShiftChange,
                                                                           QVariant::fromValue(duty)));
            QVERIFY(dialog);
            dialog->setParent(m_desk.window(), dialog->windowFlags());
            DialogRunner::open(dialog, dashboard(), {}, true);
        } else if (name == u"slot") {
            QVERIFY(navigator()->pushNamed(Routes::horariosAdmin, QVariant::fromValue(m_unidades)));
            QVERIFY(m_desk.settle());
            QComboBox *unit = nullptr;
            QTRY_VERIFY((unit = navigator()->currentWidget()->findChild<QComboBox *>()) && unit->count() > 0);
            unit->setCurrentIndex(0);
            QVERIFY(m_desk.settle());
            QVERIFY(press(u"addSlot"_qs));
        } else if (name == u"info item") {
            auto *details = qobject_cast<QDialog *>(navigator()->buildNamed(Routes::medicoDetails,
                                                                            QVariant::fromValue(m_medicos.first())));
            QVERIFY(details);
            details->setParent(m_desk.window(), details->windowFlags());
            DialogRunner::open(details, dashboard(), {}, true);
            QTRY_VERIFY(details->isVisible());
            QVERIFY(m_desk.settle());
            QVERIFY(press(u"Adicionar Item"_qs));
        } else {
            QVERIFY(navigator()->pushNamed(Routes::listaDaVez));
            QVERIFY(m_desk.settle());
            QVERIFY(press(u"addDoctor"_qs));
        }
    }

    void openSection(int index)
    {
        dashboard()->onNavItemTapped(index);
        QVERIFY(m_desk.settle());
        dashboard()->scrollArea()->verticalScrollBar()->setValue(0);
        QTest::qWait(200);
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString why = RealScreen::whyNoScreen();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QVERIFY2(m_desk.open(), qPrintable(m_desk.errorString()));
        m_medicos = awaitTask(ApiService(ApiConstants::baseUrl()).fetchMedicos());
        m_unidades = awaitTask(ApiService(ApiConstants::baseUrl()).fetchUnidades());
        QVERIFY(!m_medicos.isEmpty());
        QVERIFY(!m_unidades.isEmpty());
    }

    void cleanupTestCase() { m_desk.stop(); }

    void cleanup()
    {
        m_desk.closeDialogs();
        QTRY_VERIFY(shownDialogs().isEmpty());
    }

    // A dialog opened on a drop-down: the wheel over it, the pointer brought
    // there, scrolls and leaves the value; Tab away and back, and it steps.
    void dialogOpenedOnADropDown_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("manager");
        QTest::addColumn<int>("width");
        for (const char *dialog : {"swap", "slot", "info item", "turn list doctor"})
            for (const bool manager : {false, true})
                for (const int width : {1600, 800})
                    QTest::addRow("%s, %s, %d px", dialog, manager ? "openbox" : "no manager", width)
                        << QString::fromLatin1(dialog) << manager << width;
    }
    void dialogOpenedOnADropDown()
    {
        QFETCH(QString, dialog);
        QFETCH(bool, manager);
        QFETCH(int, width);
        arrange(manager, width);
        const QList<QDialog *> before = shownDialogs();
        open(dialog);
        QDialog *opened = nullptr;
        QTRY_VERIFY((opened = shownDialogs().value(shownDialogs().size() - 1)) && !before.contains(opened));
        QTRY_COMPARE(QApplication::activeWindow(), opened);
        QVERIFY(m_desk.settle());
        QWidget *field = nullptr;
        QTRY_VERIFY2((field = focusedField()) != nullptr, "the dialog does not open on a drop-down");
        QTRY_VERIFY(field->isEnabled());

        const QString value = valueOf(field);
        QVERIFY(pointAt(globalRect(field).center()));
        QVERIFY(RealScreen::wheelDown(3));
        letTurnsArrive();
        QCOMPARE(valueOf(field), value);
        QCOMPARE(focusedField(), field);

        // Picked by the keyboard: away and back.
        QVERIFY(keys({QStringLiteral("Tab"), QStringLiteral("shift+Tab")}));
        QTRY_COMPARE(focusedField(), field);
        QVERIFY(pointAt(globalRect(field).center() + QPoint(2, 0)));
        QVERIFY(RealScreen::wheelDown(1));
        QTRY_VERIFY(valueOf(field) != value);
    }

    // The wheel over the education section's tab row, the plans' card strip
    // and the HR page's poll strip scrolls the page and changes neither the
    // tab nor the strip; Shift with the wheel scrolls a strip sideways.
    void pageScrollsOverTabsAndStrips_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("manager");
        QTest::addColumn<int>("width");
        for (const char *place : {"education tabs", "plan cards", "poll strip"})
            for (const bool manager : {false, true})
                for (const int width : {1600, 800})
                    QTest::addRow("%s, %s, %d px", place, manager ? "openbox" : "no manager", width)
                        << QString::fromLatin1(place) << manager << width;
    }
    void pageScrollsOverTabsAndStrips()
    {
        QFETCH(QString, place);
        QFETCH(bool, manager);
        QFETCH(int, width);
        arrange(manager, width);
        QWidget *target = nullptr;
        QTabBar *tabs = nullptr;
        QScrollArea *strip = nullptr;
        if (place == u"education tabs") {
            openSection(DashboardScreen::educacional);
            QTRY_VERIFY((tabs = dashboard()->findChild<QTabBar *>(u"guideTabs"_qs)) && tabs->isVisible());
            target = tabs;
        } else if (place == u"plan cards") {
            openSection(DashboardScreen::convenios);
            auto *section = dashboard()->findChild<ConveniosSection *>();
            QVERIFY(section);
            QTRY_VERIFY((strip = section->strip())->isVisible() && strip->horizontalScrollBar()->maximum() > 0);
            QVERIFY(m_desk.settle());
        } else {
            openSection(DashboardScreen::rh);
            PollsStrip *polls = nullptr;
            QTRY_VERIFY((polls = dashboard()->findChild<PollsStrip *>()) && polls->strip()->isVisible());
            strip = polls->strip();
            // (Two polls fit a wide window: the strip then has nowhere to go.)
            QVERIFY(m_desk.settle());
        }
        if (strip) {
            // The strip into the page's view, its top a little below the page's.
            QScrollArea *page = dashboard()->scrollArea();
            page->ensureWidgetVisible(strip, 0, 40);
            target = strip->viewport();
        }
        QTest::qWait(300);
        QScrollBar *page = dashboard()->scrollArea()->verticalScrollBar();
        const int tab = tabs ? tabs->currentIndex() : -1;
        const int along = strip ? strip->horizontalScrollBar()->value() : 0;
        const int scrolled = page->value();
        const QRect shown = globalRect(target) & globalRect(dashboard()->scrollArea()->viewport());
        QVERIFY(!shown.isEmpty());
        QVERIFY(pointAt(QPoint(shown.center().x(), shown.top() + std::min(20, shown.height() / 2))));
        QVERIFY(RealScreen::wheelDown(2));
        letTurnsArrive();
        if (tabs)
            QCOMPARE(tabs->currentIndex(), tab);
        if (strip)
            QCOMPARE(strip->horizontalScrollBar()->value(), along);
        if (scrolled < page->maximum())
            QTRY_VERIFY(page->value() > scrolled);
        if (!strip || strip->horizontalScrollBar()->maximum() == 0)
            return;
        // Shift with the wheel, the pointer over the strip again.
        dashboard()->scrollArea()->ensureWidgetVisible(strip, 0, 40);
        QTest::qWait(300);
        const int pageNow = page->value();
        const QRect again = globalRect(strip->viewport()) & globalRect(dashboard()->scrollArea()->viewport());
        QVERIFY(pointAt(again.center()));
        QVERIFY(wheelHolding(QStringLiteral("shift"), "5"));
        QTRY_VERIFY(strip->horizontalScrollBar()->value() > along);
        QCOMPARE(page->value(), pageNow);
    }
};

int main(int argc, char *argv[]) { return RealScreen::exec<RealScreenWheelTest>(argc, argv, __FILE__); }

#include "test_real_screen_wheel.moc"
