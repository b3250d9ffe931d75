// The dashboard's pages as an administrator sees them, at 1600×1000 and at
// 800×1000: the home tab at its top and scrolled to its end (the suggestion
// card clear of the add button), the news board opened from a scrolled home
// tab and scrolled to its pager, the doctor directory's list, the
// navigation strip scrolled by the wheel to its last entry, and the home tab
// after the window went from 800 to 1600 px. Each is saved as a PNG in the
// folder given as the first argument (default /tmp/dashboard_look). Run
// under a display:
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" build/test/bench/dashboard_look/look_dashboard /tmp/look

#include "look_support.h"
#include "support/network_watch.h"

#include "app/app_setup.h"
#include "app/my_app.h"
#include "widgets/shell/dashboard_screen.h"
#include "widgets/shell/dashboard_nav_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QScrollArea>
#include <QScrollBar>

using Look::expect;


int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    AppSetup::initialize(app);
    Look::Session look(argc, argv, QStringLiteral("/tmp/dashboard_look"));
    if (!look.start())
        return 1;
    NetworkWatch network;
    look.signIn(QStringLiteral("admin@varena.com.br"), QStringLiteral("varena123"));

    MyApp window;
    DashboardScreen *dashboard = Look::openDashboard(&window, {1600, 1000});
    if (!dashboard)
        return 1;
    QScrollBar *page = dashboard->scrollArea()->verticalScrollBar();

    for (const int width : {1600, 800}) {
        window.resize(width, 1000);
        const QString prefix = QString::number(width) + QLatin1Char('_');
        const auto shoot = [&](const char *name) { look.shootWindow(&window, prefix + QLatin1String(name), network); };

        QAbstractScrollArea *area = dashboard->scrollArea();
        dashboard->onNavItemTapped(DashboardScreen::inicial);
        Look::wheelToTop(area);
        shoot("01_home_top");
        Look::wheelToEnd(area);
        shoot("02_home_end");

        // From the scrolled home tab to the board, then to its pager.
        Look::wheelTo(area, page->maximum() / 2);
        dashboard->onNavItemTapped(DashboardScreen::atualizacoes);
        shoot("03_board_opened");
        Look::wheelToEnd(area);
        shoot("04_board_end");

        dashboard->onSubNavItemTapped(DashboardScreen::medicos);
        shoot("05_doctors");
        Look::wheelToEnd(area);
        shoot("06_doctors_end");

        // The strip turned by the wheel until it stops.
        DashboardNavBar *bar = dashboard->navBar();
        Look::wheel(bar->strip()->viewport(), 20, QPoint(40, bar->strip()->height() / 2));
        shoot("07_nav_strip_wheeled");
        Look::wheel(bar->strip()->viewport(), -20, QPoint(40, bar->strip()->height() / 2));
    }

    // Back to 1600 px from 800: the home tab with no blank left over.
    dashboard->onNavItemTapped(DashboardScreen::inicial);
    window.resize(1600, 1000);
    Look::wheelToEnd(dashboard->scrollArea());
    look.shootWindow(&window, QStringLiteral("1600_08_home_end_after_800"), network);

    look.stop();
    return 0;
}
