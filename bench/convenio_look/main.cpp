// The insurance-plan screens as one signed-in user sees them, fed by the
// development backend: the portal logins' manager (passwords hidden and
// shown, the add dialog, the failure once the backend is gone). Each picture
// is saved as a PNG in the folder given first; the user's e-mail and
// password follow. Run under a display:
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" look_convenios /tmp/look fernanda.ribeiro@varena.com.br gerente123

#include "look_support.h"
#include "support/network_watch.h"

#include "app/app_setup.h"
#include "app/my_app.h"
#include "widgets/plans/convenio_details_screen.h"
#include "widgets/plans/convenio_password_manager_screen.h"
#include "services/convenio_service.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QToolButton>

using Look::expect;
using Look::topDialog;

namespace {

template<typename T>
T *waitFor(const std::function<T *()> &find)
{
    T *found = nullptr;
    expect(QTest::qWaitFor([&] { return (found = find()) != nullptr && found->isVisible(); }, 20000), "shown");
    return found;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    AppSetup::initialize(app);
    if (argc < 4) {
        std::fprintf(stderr, "usage: look_convenios <folder> <e-mail> <password>\n");
        return 2;
    }
    Look::Session look(argc, argv, QStringLiteral("/tmp/convenio_look"));
    if (!look.start())
        return 1;
    NetworkWatch network;
    look.signIn(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    const QString who = QString::fromLocal8Bit(argv[2]).section(QLatin1Char('@'), 0, 0).section(QLatin1Char('.'), 0, 0);

    MyApp window;
    Look::openDashboard(&window, {1280, 800});

    // The plan details of the first plan whose name holds "unimed", framed.
    const QList<Convenio> plans = awaitTask(ConvenioService(ApiConstants::baseUrl()).fetchConvenios());
    for (const Convenio &plan : plans) {
        if (!plan.name.contains(QStringLiteral("unimed"), Qt::CaseInsensitive))
            continue;
        if (auto *details = qobject_cast<QDialog *>(
                window.navigator()->buildNamed(Routes::convenioDetails, QVariant::fromValue(plan)))) {
            details->setParent(&window, details->windowFlags());
            details->show();
            look.shootWindow(&window, who + QStringLiteral("_plan_details"), network);
            details->close();
            details->deleteLater();
        }
        break;
    }

    // The portal logins' manager.
    window.navigator()->pushNamed(Routes::convenioPasswords);
    auto *manager = waitFor<ConvenioPasswordManagerScreen>(
        [&] { return window.findChild<ConvenioPasswordManagerScreen *>(); });
    if (manager) {
        look.shootWindow(&window, who + QStringLiteral("_logins_hidden"), network);
        manager->eyeButton()->click();
        look.shootWindow(&window, who + QStringLiteral("_logins_shown"), network);
        manager->addButton()->click();
        look.shootWindow(&window, who + QStringLiteral("_logins_add"), network);
        if (QDialog *add = topDialog("AddPasswordDialog"))
            add->reject();
        QTest::qWait(400);
        look.stop();
        manager->refreshButton()->click();
        look.shootWindow(&window, who + QStringLiteral("_logins_no_backend"), network);
    }
    return 0;
}
