// The headset timer as a telephone operator uses it, fed by the development
// backend, in a 1280×800 window: the screen from the home tab's quick
// access, stopped and running, the side prompt, and the floating control
// over another screen, at rest and while dragged (its copy saved beside).
// Each is saved as a PNG in the folder given as the first argument (default
// /tmp/headset_look). Run under a display:
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" build/test/bench/headset_look/look_headset /tmp/headset_look

#include "look_support.h"
#include "support/network_watch.h"

#include "app/app_setup.h"
#include "app/my_app.h"
#include "providers/headset_timer_provider.h"
#include "widgets/shell/dashboard_screen.h"
#include "widgets/headset/headset_control_screen.h"
#include "widgets/common/navigator.h"
#include "widgets/common/top_layer.h"
#include "widgets/headset/floating_headset_control.h"
#include "widgets/headset/headset_control_content.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScreen>

using Look::buttonNamed;
using Look::closeDialogs;
using Look::expect;
using Look::waitFor;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    AppSetup::initialize(app);
    Look::Session look(argc, argv, QStringLiteral("/tmp/headset_look"));
    look.setSettleMs(1000);
    if (!look.start())
        return 1;
    NetworkWatch network;
    look.signIn(QStringLiteral("patricia.silva@varena.com.br"), QStringLiteral("colab123"));

    MyApp window;
    auto *dashboard = Look::openDashboard(&window, {1280, 800});
    if (!dashboard)
        return 1;

    QAbstractButton *shortcut = buttonNamed(&window, QStringLiteral("Controle de Fone"), QStringLiteral("quickAccessItem"));
    if (!shortcut)
        return 1;
    shortcut->click();
    auto *screen = waitFor<HeadsetControlScreen>(&window);
    if (!screen)
        return 1;
    HeadsetTimerProvider *timer = window.provider<HeadsetTimerProvider>();
    timer->resetTimer();
    look.shootWindow(&window, QStringLiteral("01_stopped"), network);
    screen->content()->startPauseButton()->click();
    QTest::qWait(2500);
    look.shootWindow(&window, QStringLiteral("02_running"), network);

    // The end of a round, as the timer announces it.
    timer->stopTimer();
    Q_EMIT timer->showAlertDialog(HeadsetTimerProvider::rightSide);
    look.shootWindow(&window, QStringLiteral("03_prompt"), network);
    closeDialogs();
    window.navigator()->pop();
    QTest::qWait(500);

    // The floating control from the tools, over the task board.
    dashboard->navigateToSection(DashboardScreen::ferramentas);
    if (QAbstractButton *toggle = buttonNamed(&window, QStringLiteral("Controle de Fone"), QStringLiteral("toolCard")))
        toggle->click();
    window.navigator()->pushNamed(QStringLiteral("/kanban"));
    look.shootWindow(&window, QStringLiteral("04_floating"), network);
    if (FloatingHeadsetControl *control = FloatingHeadsetControl::current(TopLayer::of(&window))) {
        const QString carried = look.folder() + QStringLiteral("/05_drag_picture.png");
        control->dragPicture().save(carried);
        std::printf("%s\n", qPrintable(carried));
        control->setDragged(true);
        look.shootWindow(&window, QStringLiteral("05_dragged"), network);
        control->setDragged(false);
        control->moveCard(QPoint(820, 380));
        look.shootWindow(&window, QStringLiteral("06_moved"), network);
    }

    look.stop();
    return 0;
}
