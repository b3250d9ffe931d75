// The chat tab as Ana (a receptionist) sees it, fed by the development
// backend, while Patrícia writes from a bare real-time client: the group
// "Recepção Centro" with sender lines and a picture, the conversation with
// Patrícia with a file, read ticks and "digitando...", at 1600 px, then the
// list alone at 799 px. Pictures go to the folder given as the first
// argument (default /tmp/chat_look). Run under a display:
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" build/test/bench/chat_look/look_chat /tmp/chat_look

#include "look_support.h"
#include "support/network_watch.h"

#include "app/app_setup.h"
#include "app/my_app.h"
#include "controllers/chat/chat_controller.h"
#include "widgets/shell/dashboard_screen.h"
#include "services/socket_io_client.h"
#include "widgets/chat/chat_section.h"

#include <QApplication>
#include <QLineEdit>

using Look::expect;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    AppSetup::initialize(app);
    Look::Session look(argc, argv, QStringLiteral("/tmp/chat_look"));
    if (!look.start())
        return 1;
    NetworkWatch network;
    const QString patriciaToken =
        look.signIn(QStringLiteral("patricia.silva@varena.com.br"), QStringLiteral("colab123")).token;
    look.signIn(QStringLiteral("ana.santos@varena.com.br"), QStringLiteral("colab123"));

    MyApp window;
    DashboardScreen *dashboard = Look::openDashboard(&window, {1600, 1000});
    if (!dashboard)
        return 1;
    dashboard->navigateToSection(DashboardScreen::chat);
    auto *section = qobject_cast<ChatSection *>(dashboard->section(DashboardScreen::chat));
    ChatController *chat = section->controller();
    expect(QTest::qWaitFor([&] { return chat->contactsState() == ChatController::ContactsState::Loaded; }, 20000),
           "contacts");
    expect(QTest::qWaitFor([&] { return chat->isConnected(); }, 20000), "connected");

    SocketIoOptions options;
    options.auth = Json{{"token", patriciaToken.toStdString()}};
    SocketIoClient patricia(ApiConstants::baseUrl(), options);
    expect(QTest::qWaitFor([&] { return patricia.isConnected(); }, 20000), "second user connected");

    const auto select = [&](bool group, int id) {
        for (const ChatContact &c : chat->contacts())
            if (c.isGroup() == group && c.id == id)
                chat->selectContact(c);
        expect(network.settle(20000, 400), "history");
    };
    select(true, 7);
    chat->sendMessage(QStringLiteral("Bom dia, equipe! Já abri o sistema na recepção."));
    patricia.emitEvent(QStringLiteral("send_message"),
                       Json{{"recipient_id", 7}, {"recipient_type", "group"}, {"text", "Obrigada, Ana!"},
                            {"type", "text"}, {"file_name", nullptr}});
    QTest::qWait(800);
    look.shoot(&window, QStringLiteral("01_group"));

    select(false, 8);
    chat->sendMessage(QStringLiteral("Patrícia, recebeu o protocolo atualizado?"));
    QTest::qWait(400);
    patricia.emitEvent(QStringLiteral("mark_messages_as_read"), Json{{"sender_id", 7}, {"recipient_id", 8}});
    patricia.emitEvent(QStringLiteral("start_typing"), Json{{"recipient_id", 7}});
    QTest::qWait(800);
    look.shoot(&window, QStringLiteral("02_direct_typing"));

    section->searchField()->setText(QStringLiteral("ca"));
    look.shoot(&window, QStringLiteral("03_search"));
    section->searchField()->clear();

    window.resize(799, 1000);
    QTest::qWait(500);
    look.shoot(&window, QStringLiteral("04_799px"));
    window.resize(800, 1000);
    QTest::qWait(500);
    look.shoot(&window, QStringLiteral("05_800px"));

    patricia.dispose();
    look.stop();
    return 0;
}
