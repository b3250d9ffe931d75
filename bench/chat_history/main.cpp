// A conversation of 5000 messages in the chat tab. Measures, as medians of
// several runs:
//   decode          the history reply's bytes to the 5000 messages
//   reply→painted   from the conversation handed over to the tab until the
//                   message list is laid out and painted
//   select→painted  the same from the click on the contact (request over
//                   loopback and decoding included)
//   scroll stall    the longest wheel step while scrolling top to bottom
// Run by hand (QT_QPA_PLATFORM=offscreen works); never part of CTest.

#include "support/fake_backend.h"
#include "support/signed_in.h"
#include "support/test_env.h"

#include "controllers/chat_controller.h"
#include "models/json_read.h"
#include "services/http_client.h"
#include "widgets/dashboard_sections/chat_section.h"
#include "widgets/dashboard_sections/chat_section/chat_lists.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QByteArray history(int count)
{
    static const char *texts[] = {
        "Bom dia! Alguém pode cobrir a recepção da Varena Centro às 14h?",
        "Consigo sim.",
        "Lembrem de conferir as guias dos convênios antes de encerrar o atendimento, por favor. "
        "A auditoria de amanhã vai olhar as autorizações da semana inteira.",
        "Ok!",
    };
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        const bool own = i % 3 == 0;
        Json m{{"sender_id", own ? 7 : 8}, {"recipient_id", own ? 8 : 7}, {"text", texts[i % 4]},
               {"timestamp", QDateTime(QDate(2026, 3, 1), QTime(8, 0)).addSecs(i * 60).toString(Qt::ISODate).toStdString()},
               {"is_read", i % 2 == 0}};
        if (i % 250 == 5)
            m.update(Json{{"type", "file"}, {"file_name", "relatorio.pdf"}, {"text", "/uploads/chat/relatorio.pdf"}});
        list.push_back(m);
    }
    return QByteArray::fromStdString(list.dump());
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    TestStores::install();
    constexpr int count = 5000;
    const QByteArray reply = history(count);

    FakeBackend backend;
    if (!backend.start())
        return 1;
    backend.on("GET", "/api/chat/contacts",
               FakeReply::json(200, R"([{"id": 8, "name": "Patrícia Gomes da Silva", "type": "user"}])"));
    backend.on("GET", "/api/chat/history/7/8", FakeReply::json(200, reply));
    UserProfileProvider profiles;
    if (!SignedIn::signIn(backend, profiles))
        return 1;

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<double> decode, fromReply, fromSelect, stall;
    for (int i = 0; i < runs; ++i) {
        QWidget host;
        host.resize(1600, 1000);
        auto *section = new ChatSection(&profiles, std::nullopt, &host);
        section->resize(1600, 1000);
        host.show();
        ChatController *chat = section->controller();
        if (!QTest::qWaitFor([&] { return chat->contactsState() == ChatController::ContactsState::Loaded; }, 30000))
            std::abort();
        ChatMessagesView *list = section->messageList();
        double painted = -1;
        QElapsedTimer sinceSelect;
        // Connected after the tab's own model: the rows are there.
        QObject::connect(chat, &ChatController::conversationReset, section, [&] {
            if (chat->conversation().size() != count)
                return;
            QElapsedTimer t;
            t.start();
            list->doItemsLayout();   // the rows' heights, as the first paint needs them
            list->viewport()->repaint();
            painted = ms(t);
        });
        sinceSelect.start();
        chat->selectContact(chat->contacts().at(0));
        if (!QTest::qWaitFor([&] { return painted >= 0; }, 30000))
            std::abort();
        fromSelect.push_back(ms(sinceSelect));
        fromReply.push_back(painted);

        // Top to bottom by wheel steps of three lines.
        QScrollBar *bar = list->verticalScrollBar();
        QApplication::processEvents();
        if (bar->maximum() <= 0)
            std::abort();
        bar->setValue(0);
        double longest = 0;
        while (bar->value() < bar->maximum()) {
            QElapsedTimer step;
            step.start();
            bar->setValue(bar->value() + 3 * bar->singleStep());
            list->viewport()->repaint();
            longest = std::max(longest, ms(step));
        }
        stall.push_back(longest);

        QElapsedTimer decodeTimer;
        decodeTimer.start();
        int decoded = 0;
        for (const Json &m : parseJsonUtf8(reply))
            decoded += ChatMessage::fromJson(m).senderId > 0;
        decode.push_back(ms(decodeTimer));
        if (decoded != count)
            std::abort();
    }
    std::printf("%d chat messages (%lld bytes of reply); medians of %d runs\n", count,
                static_cast<long long>(reply.size()), runs);
    std::printf("%-15s %9.2f ms\n", "decode", median(decode));
    std::printf("%-15s %9.2f ms\n", "reply→painted", median(fromReply));
    std::printf("%-15s %9.2f ms\n", "select→painted", median(fromSelect));
    std::printf("%-15s %9.2f ms\n", "scroll stall", median(stall));
    return 0;
}
