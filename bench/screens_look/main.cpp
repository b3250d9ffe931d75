// The application's main screens as a signed-in administrator sees them,
// fed by the development backend, in a 1280×800 window: the home tab, every
// dashboard section with its add menu open, the checklist, the schedule
// editor, the swap screens, the turn list, the archive, the profile, the
// notifications, and the doctor details. Each is saved as a PNG in the
// folder given as the first argument (default /tmp/screens_look), so two
// builds can be compared picture by picture. Run under a display:
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" build/test/bench/screens_look/look_screens /tmp/look
//     compare -metric AE before/01_home.png after/01_home.png diff.png

#include "look_support.h"
#include "support/network_watch.h"

#include "app/app_setup.h"
#include "app/my_app.h"
#include "models/medico_model.h"
#include "widgets/common/navigator.h"
#include "widgets/common/speed_dial.h"
#include "widgets/shell/dashboard_screen.h"
#include "services/api_service.h"
#include "utils/api_constants.h"
#include "widgets/shell/dashboard_header.h"
#include "widgets/notifications/notification_icon.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

using Look::expect;
using Look::waitFor;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    AppSetup::initialize(app);
    Look::Session look(argc, argv, QStringLiteral("/tmp/screens_look"));
    if (!look.start())
        return 1;
    NetworkWatch network;
    look.signIn(QStringLiteral("admin@varena.com.br"), QStringLiteral("varena123"));

    MyApp window;
    DashboardScreen *dashboard = Look::openDashboard(&window, {1280, 800});
    if (!dashboard) {
        std::fprintf(stderr, "no dashboard\n");
        return 1;
    }
    Navigator *navigator = window.navigator();
    look.shootWindow(&window, QStringLiteral("01_home"), network);

    // Every section, and its add menu where it has one.
    const struct {
        int index;
        const char *name;
    } sections[] = {
        {DashboardScreen::inicial, "inicial"},       {DashboardScreen::ferramentas, "ferramentas"},
        {DashboardScreen::atualizacoes, "atualizacoes"}, {DashboardScreen::rh, "rh"},
        {DashboardScreen::medicos, "medicos"},       {DashboardScreen::procedimentos, "procedimentos"},
        {DashboardScreen::convenios, "convenios"},   {DashboardScreen::informacoes, "informacoes"},
        {DashboardScreen::escalaMedica, "escala"},   {DashboardScreen::admin, "admin"},
    };
    int n = 2;
    for (const auto &section : sections) {
        dashboard->navigateToSection(section.index);
        Look::wheelToTop(dashboard->scrollArea());
        const QString stem = QStringLiteral("%1_").arg(n++, 2, 10, QLatin1Char('0')) + QLatin1String(section.name);
        look.shootWindow(&window, stem, network);
        QAbstractButton *add = dashboard->findChild<SpeedDial *>() ? dashboard->findChild<SpeedDial *>()->mainButton() : nullptr;
        if (add && add->isVisible()) {
            add->click();
            look.shootWindow(&window, stem + QStringLiteral("_add"), network);
            add->click();
            QTest::qWait(600);
        }
    }
    dashboard->navigateToSection(DashboardScreen::inicial);

    // Screens by route, each shown and left.
    const struct {
        const char *route;
        const char *name;
    } routes[] = {
        {"/schedule-confirmation", "checklist"}, {"/escala-admin", "schedule_editor"},
        {"/shift-change-requests", "swap_requests"}, {"/rh-shift-change", "swap_approval"},
        {"/lista-da-vez", "turn_list"},           {"/archived-notices", "archive"},
    };
    for (const auto &route : routes) {
        navigator->pushNamed(QString::fromLatin1(route.route));
        look.shootWindow(&window, QStringLiteral("%1_").arg(n++, 2, 10, QLatin1Char('0')) + QLatin1String(route.name), network);
        navigator->pop();
        QTest::qWait(300);
    }

    // The own profile, from the avatar's menu.
    dashboard->header()->onMenuSelected(DashboardHeader::profileEntry);
    look.shootWindow(&window, QStringLiteral("%1_profile").arg(n++, 2, 10, QLatin1Char('0')), network);
    navigator->pop();
    QTest::qWait(300);

    // The notifications, from the bell.
    if (auto *bell = qobject_cast<NotificationIcon *>(dashboard->header()->notificationBell())) {
        bell->openPage();
        look.shootWindow(&window, QStringLiteral("%1_notifications").arg(n++, 2, 10, QLatin1Char('0')), network);
        navigator->pop();
        QTest::qWait(300);
    }

    // The first doctor's details, as the directory opens them.
    const QList<Medico> medicos = awaitTask(ApiService(ApiConstants::baseUrl()).fetchMedicos());
    if (!medicos.isEmpty()) {
        if (auto *details = qobject_cast<QDialog *>(navigator->buildNamed(QStringLiteral("/medico-details"),
                                                                           QVariant::fromValue(medicos.first())))) {
            details->setParent(&window, details->windowFlags());
            details->show();
            look.shootWindow(&window, QStringLiteral("%1_doctor_details").arg(n++, 2, 10, QLatin1Char('0')), network);
            details->close();
            details->deleteLater();
        }
    }

    look.stop();
    return 0;
}
