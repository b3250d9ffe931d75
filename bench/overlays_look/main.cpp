// What floats over the screens, fed by the development backend, at 800 and
// 1600 px: the vacation control's "+" pressed where it is drawn once the
// table has replaced the ring (the request dialog opens); a login saved from
// a plan's details (its message above the details dialog); a message on the
// user list (above the page buttons) and in the chat (above the message
// row); the anonymous suggestions; the home tab's alerts card and
// suggestion box. Each picture is saved as a PNG in the folder given as the
// first argument (default /tmp/overlays_look). Run under a display:
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" build/test/bench/overlays_look/look_overlays /tmp/overlays_look

#include "look_support.h"
#include "support/network_watch.h"

#include "app/app_setup.h"
#include "app/my_app.h"
#include "controllers/chat/chat_controller.h"
#include "controllers/admin/user_management_controller.h"
#include "models/plans/convenio.h"
#include "providers/user_profile_provider.h"
#include "widgets/admin/user_management_screen.h"
#include "widgets/hr/anonymous_suggestions_screen.h"
#include "widgets/plans/convenio_details_screen.h"
#include "widgets/plans/convenio_password_dialogs.h"
#include "widgets/shell/dashboard_screen.h"
#include "widgets/vacations/vacation_control_screen.h"
#include "services/convenio_service.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/text_field.h"
#include "widgets/chat/chat_section.h"
#include "widgets/home/anonymous_suggestion_card.h"
#include "widgets/home/avisos_card.h"
#include "widgets/vacations/vacation_table.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

using Look::expect;

namespace {

template<typename Screen>
Screen *pushRoute(MyApp &window, const QString &route)
{
    window.navigator()->pushNamed(route);
    Screen *screen = nullptr;
    expect(QTest::qWaitFor([&] { return (screen = window.findChild<Screen *>()) != nullptr; }, 5000), "screen pushed");
    return screen;
}

void closeDialogs(MyApp &window)
{
    for (QDialog *dialog : window.findChildren<QDialog *>())
        if (dialog->isVisible())
            dialog->reject();
    QTest::qWait(400);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    AppSetup::initialize(app);
    Look::Session look(argc, argv, QStringLiteral("/tmp/overlays_look"));
    if (!look.start())
        return 1;
    NetworkWatch network;

    for (int width : {800, 1600}) {
        const QString size = QString::number(width);
        const QSize windowSize(width, width == 800 ? 700 : 1000);

        // The "+" of the vacation control, pressed through the window.
        look.signIn(QStringLiteral("fernanda.ribeiro@varena.com.br"), QStringLiteral("gerente123"));
        {
            MyApp window;
            Look::openDashboard(&window, windowSize);
            auto *screen = pushRoute<VacationControlScreen>(window, Routes::vacationControl);
            if (!screen)
                return 1;
            expect(QTest::qWaitFor([&] { return screen->table()->isVisible(); }, 20000), "table shown");
            look.shootWindow(&window, size + QStringLiteral("_vacations"), network);
            QToolButton *add = screen->addButton();
            const QPoint centre = add->mapTo(&window, add->rect().center());
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centre);
            look.shootWindow(&window, size + QStringLiteral("_vacations_plus_pressed"), network);
        }

        look.signIn(QStringLiteral("admin@varena.com.br"), QStringLiteral("varena123"));
        MyApp window;
        DashboardScreen *dashboard = Look::openDashboard(&window, windowSize);
        if (!dashboard)
            return 1;

        // The home tab's first cards and its last one.
        auto *avisos = Look::waitFor<AvisosCard>(&window, "alerts card");
        auto *suggestions = Look::waitFor<AnonymousSuggestionCard>(&window, "suggestion box");
        if (avisos) {
            dashboard->scrollArea()->ensureWidgetVisible(avisos, 0, 24);
            look.shootWindow(&window, size + QStringLiteral("_home_alerts"), network);
        }
        if (suggestions) {
            dashboard->scrollArea()->ensureWidgetVisible(suggestions, 0, 24);
            look.shootWindow(&window, size + QStringLiteral("_home_suggestions"), network);
        }

        // A login saved from a plan's details.
        const QList<Convenio> plans = awaitTask(ConvenioService(ApiConstants::baseUrl()).fetchConvenios());
        if (!plans.isEmpty()) {
            if (auto *details = qobject_cast<ConvenioDetailsScreen *>(
                    window.navigator()->buildNamed(Routes::convenioDetails, QVariant::fromValue(plans.first())))) {
                details->setParent(&window, details->windowFlags());
                DialogRunner::open(details, dashboard, [](int) {}, true);
                expect(network.settle(20000, 400), "details loaded");
                if (auto *addLogin = details->findChild<QPushButton *>(QStringLiteral("addPassword")))
                    addLogin->click();
                AddConvenioPasswordDialog *add = nullptr;
                expect(QTest::qWaitFor([&] { return (add = details->findChild<AddConvenioPasswordDialog *>()) && add->isVisible(); }, 5000),
                       "login dialog");
                if (add) {
                    add->fields()->loginField()->setText(QStringLiteral("recepcao.") + size);
                    add->fields()->passwordField()->setText(QStringLiteral("Senha#") + size);
                    look.shootWindow(&window, size + QStringLiteral("_login_dialog"), network);
                    QTest::mouseClick(add->saveButton(), Qt::LeftButton);
                    expect(QTest::qWaitFor([&] { return SnackBar::current(&window) != nullptr; }, 10000), "message");
                    QTest::qWait(600);
                    look.shootWindow(&window, size + QStringLiteral("_login_saved"), network);
                }
            }
            closeDialogs(window);
        }

        // A message on the user list, above its page buttons.
        if (auto *users = pushRoute<UserManagementScreen>(window, Routes::userManagement)) {
            expect(QTest::qWaitFor([&] { return users->nextButton()->isVisible(); }, 20000), "user list");
            users->controller()->functionAssigned();   // "Função atualizada com sucesso!" and a reload
            look.shootWindow(&window, size + QStringLiteral("_users_message"), network);
            window.navigator()->pop();
        }

        // The anonymous suggestions.
        if (pushRoute<AnonymousSuggestionsScreen>(window, Routes::anonymousSuggestions)) {
            look.shootWindow(&window, size + QStringLiteral("_suggestions"), network);
            window.navigator()->pop();
        }

        // A message in the chat, above the message row.
        dashboard->navigateToSection(DashboardScreen::chat);
        if (auto *chat = qobject_cast<ChatSection *>(dashboard->section(DashboardScreen::chat))) {
            ChatController *controller = chat->controller();
            expect(QTest::qWaitFor([&] { return controller->contactsState() == ChatController::ContactsState::Loaded; }, 20000),
                   "contacts");
            if (!controller->contacts().isEmpty())
                controller->selectContact(controller->contacts().constFirst());
            expect(network.settle(20000, 400), "history");
            dashboard->scrollArea()->ensureWidgetVisible(chat->messageField(), 0, 16);
            SnackBar::show(chat, ChatController::notConnectedText, SnackBar::Kind::Error);
            look.shootWindow(&window, size + QStringLiteral("_chat_message"), network);
        }
    }
    look.stop();
    return 0;
}
