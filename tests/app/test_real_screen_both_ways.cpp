// The windows whose Tab cycles met seams, walked both ways by the keyboard
// on a real X server against the development backend, at 1600 and 800 px,
// with and without a window manager: the schedule editor (a cell's chips
// and its bin), HR approval (a list without buttons), the password manager
// (a card's icons over its rows), the time slots, the plans with the price
// table (its header and filters over its rows) and the open add menu. Each
// cycle goes round the same way backwards as forwards, no stop twice before
// it closes (KeyboardTour::cycleFaults), in reading order; a picture of
// each is kept.

#include "support/await_task.h"
#include "support/keyboard_tour.h"
#include "support/real_screen.h"
#include "support/real_screen_desk.h"

#include "app/my_app.h"
#include "models/unidade_model.h"
#include "services/api_service.h"
#include "utils/api_constants.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/common/speed_dial.h"
#include "widgets/shell/dashboard_screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTest>

class RealScreenBothWaysTest : public QObject {
    Q_OBJECT

    RealScreen::Desk m_desk;
    QString m_shots;
    QList<Unidade> m_unidades;

    DashboardScreen *dashboard() const { return m_desk.dashboard(); }
    Navigator *navigator() const { return m_desk.window()->navigator(); }

private Q_SLOTS:
    void initTestCase()
    {
        const QString why = RealScreen::whyNoScreen();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        m_shots = RealScreen::picturesFolder(QStringLiteral("real_screen_both_ways"));
        QVERIFY2(m_desk.open(), qPrintable(m_desk.errorString()));
        m_unidades = awaitTask(ApiService(ApiConstants::baseUrl()).fetchUnidades());
    }

    void cleanupTestCase() { m_desk.stop(); }

    void cleanup()
    {
        if (RealScreen::screen()->hasWindowManager())
            RealScreen::screen()->stopWindowManager();
        m_desk.closeDialogs();
    }

    void bothWays_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("manager");
        QTest::addColumn<QSize>("size");
        for (const bool manager : {false, true})
            for (const QSize size : {QSize(1600, 1000), QSize(800, 600)})
                for (const QString &place : {Routes::escalaAdmin, Routes::rhShiftChange, Routes::convenioPasswords,
                                             Routes::horariosAdmin, u"plans"_qs, u"add menu"_qs})
                    QTest::addRow("%s %s %d", qPrintable(place), manager ? "openbox" : "bare", size.width())
                        << place << manager << size;
    }
    void bothWays()
    {
        QFETCH(QString, place);
        QFETCH(bool, manager);
        QFETCH(QSize, size);
        QVERIFY2(m_desk.placeWindow(manager, size), "the window is not active at its size");
        if (place == u"plans" || place == u"add menu") {
            dashboard()->onNavItemTapped(place == u"plans" ? DashboardScreen::convenios : DashboardScreen::inicial);
        } else {
            const QVariant argument = place == Routes::horariosAdmin ? QVariant::fromValue(m_unidades) : QVariant();
            QVERIFY(navigator()->pushNamed(place, argument));
        }
        QVERIFY(m_desk.settle());
        SpeedDial *dial = place == u"add menu" ? dashboard()->findChild<SpeedDial *>() : nullptr;
        if (dial) {
            QVERIFY(dial->mainButton()->isVisible());
            dial->mainButton()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(dial->mainButton(), Qt::Key_Space);
            QTRY_VERIFY(dial->isOpen());
        }
        KeyboardTour tour(m_desk.window());
        QStringList faults;
        if (!tour.walk())
            faults << tour.walkFaults();
        faults << tour.orderFaults() << tour.cycleFaults();
        const QString shot = QString(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')).remove(QLatin1Char('/'));
        RealScreen::screenPicture().save(m_shots + QLatin1Char('/') + shot + QStringLiteral(".png"));
        if (dial && QApplication::focusWidget())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        while (navigator()->depth() > 1)
            navigator()->pop();
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("\n  ") + faults.join(QStringLiteral("\n  "))));
    }
};

int main(int argc, char *argv[]) { return RealScreen::exec<RealScreenBothWaysTest>(argc, argv, __FILE__); }

#include "test_real_screen_both_ways.moc"
