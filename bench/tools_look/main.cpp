// The tools grid as a "colaborador", a telephone operator and an
// administrator, at window widths of 599, 899 and 1200; the six education
// guides; a flash card front and back. Fed by the development backend; each
// picture is saved as a PNG in the folder given as the first argument
// (default /tmp/tools_look). Run under a display:
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" build/test/bench/tools_look/look_tools /tmp/tools_look

#include "look_support.h"
#include "support/network_watch.h"

#include "app/app_setup.h"
#include "app/my_app.h"
#include "controllers/education/anki_controller.h"
#include "providers/user_profile_provider.h"
#include "widgets/education/anki_screen.h"
#include "widgets/shell/dashboard_screen.h"
#include "widgets/education/flip_card.h"
#include "widgets/common/navigator.h"
#include "widgets/education/educacional_section.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>

using Look::expect;

// Each person gets a sign-in and a new main window, which gives nine pictures of the tools grid;
// the education guides and the flash card are taken along the way, in the first person's window
// only. A backend that doesn't start or a dashboard that doesn't open ends the run with 1.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    AppSetup::initialize(app);
    Look::Session look(argc, argv, QStringLiteral("/tmp/tools_look"));
    look.setSettleMs(900);
    if (!look.start())
        return 1;
    NetworkWatch network;

    // The name goes into the file name, as in "tools_admin_899". The order matters too: the first
    // entry is the one whose window shows the education pictures.
    const struct {
        const char *name;
        const char *email;
        const char *password;
    } people[] = {{"colaborador", "ana.santos@varena.com.br", "colab123"},
                  {"telefonista", "patricia.silva@varena.com.br", "colab123"},
                  {"admin", "admin@varena.com.br", "varena123"}};
    bool educationShot = false;
    for (const auto &person : people) {
        look.signIn(QString::fromLatin1(person.email), QString::fromLatin1(person.password));
        // Created after the sign-in and destroyed at the end of the turn, so no window outlives
        // its person's pictures.
        MyApp window;
        DashboardScreen *dashboard = Look::openDashboard(&window, {1200, 800});
        if (!dashboard)
            return 1;
        dashboard->navigateToSection(DashboardScreen::ferramentas);
        for (int width : {599, 899, 1200}) {
            window.resize(width, 800);
            // Runs the event loop for a moment, so the grid can lay itself out at the new width
            // before the picture.
            QTest::qWait(300);
            look.shootWindow(&window, QStringLiteral("tools_%1_%2").arg(QLatin1String(person.name)).arg(width), network);
        }
        window.resize(1200, 900);
        if (!educationShot) {
            // Set before the pictures are tried, so a section that isn't found is not tried again
            // with the next person.
            educationShot = true;
            dashboard->navigateToSection(DashboardScreen::educacional);
            if (auto *education = window.findChild<EducacionalSection *>()) {
                for (int i = 0; i < education->tabs()->count(); ++i) {
                    education->tabs()->setCurrentIndex(i);
                    // Tabs count from 0 and files from 1: tab 0 becomes "education_1".
                    look.shootWindow(&window, QStringLiteral("education_%1").arg(i + 1), network);
                }
                // The loop ends on the last tab; the first page has to be the current one again to
                // be scrolled and seen.
                education->tabs()->setCurrentIndex(0);
                if (auto *page = qobject_cast<QScrollArea *>(education->pages()->widget(0))) {
                    Look::wheelToEnd(page);
                    look.shootWindow(&window, QStringLiteral("education_1_resources"), network);
                }
            }
            window.navigator()->pushNamed(QStringLiteral("/anki"));
            // The pushed route should now be on top; if it is some other screen, the cast gives
            // null and the card pictures are left out.
            auto *cards = qobject_cast<AnkiScreen *>(window.navigator()->top());
            if (cards) {
                // The cards load asynchronously, so the front is photographed only after up to 20
                // seconds of waiting for them.
                expect(QTest::qWaitFor([&] { return cards->controller()->hasCards(); }, 20000), "cards loaded");
                look.shootWindow(&window, QStringLiteral("anki_front"), network);
                // The front must already be saved here, since nothing turns the card back
                // afterwards.
                cards->showAnswerButton()->click();
                look.shootWindow(&window, QStringLiteral("anki_back"), network);
                // The card still shows its back, so this differs from the picture before only in
                // width.
                window.resize(560, 900);
                look.shootWindow(&window, QStringLiteral("anki_back_narrow"), network);
            }
        }
    }
    look.stop();
    return 0;
}
