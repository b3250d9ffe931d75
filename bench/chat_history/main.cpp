// A conversation of 10,000 messages in the chat tab. Measures, over several
// runs (min / median / max):
//   decode          the history reply's bytes to the 5000 messages
//   reply→painted   from the conversation handed over to the tab until the
//                   message list is laid out and painted
//   select→painted  the same from the click on the contact (request over
//                   loopback and decoding included)
//   scroll stall    the longest wheel step while scrolling top to bottom
//   memory          the resident memory the conversation adds once painted,
//                   at 10,000 messages and at 1,000
// Run by hand (QT_QPA_PLATFORM=offscreen works); never part of CTest.

#include "list_bench.h"
#include "support/fake_backend.h"
#include "support/signed_in.h"
#include "support/test_env.h"

#include "controllers/chat/chat_controller.h"
#include "models/json_read.h"
#include "services/http_client.h"
#include "widgets/chat/chat_section.h"
#include "widgets/chat/chat_lists.h"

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

using ListBench::ms;

using ListBench::settle;

} // namespace

struct Figures {
    std::vector<double> fromReply, fromSelect, stall, memoryKiB;
};

// The tab opened on the one contact, whose conversation holds `count`
// messages; the figures of that run go to `out`.
bool measure(UserProfileProvider &profiles, int count, Figures &out, bool full)
{
    settle();
    const double floorKiB = ListBench::residentKiB();
    QWidget host;
    host.resize(1600, 1000);
    auto *section = new ChatSection(&profiles, nullptr, std::nullopt, &host);
    section->resize(1600, 1000);
    host.show();
    ChatController *chat = section->controller();
    if (!QTest::qWaitFor([&] { return chat->contactsState() == ChatController::ContactsState::Loaded; }, 30000))
        return false;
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
        return false;
    QApplication::processEvents();
    out.memoryKiB.push_back(ListBench::residentKiB() - floorKiB);
    if (!full)
        return true;
    out.fromSelect.push_back(ms(sinceSelect));
    out.fromReply.push_back(painted);
    const double stall = ListBench::wheelScrollStall(list);
    if (stall < 0)
        return false;
    out.stall.push_back(stall);
    return true;
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    TestStores::install();
    constexpr int count = 10000;
    const QByteArray reply = history(count);
    const QByteArray tenth = history(count / 10);

    FakeBackend backend;
    if (!backend.start())
        return 1;
    backend.on("GET", "/api/chat/contacts",
               FakeReply::json(200, R"([{"id": 8, "name": "Patrícia Gomes da Silva", "type": "user"}])"));
    UserProfileProvider profiles;
    if (!SignedIn::signIn(backend, profiles))
        return 1;

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    Figures large, small;
    std::vector<double> decode;
    // A first conversation warms the caches (fonts, styles) that every later one finds.
    backend.on("GET", "/api/chat/history/7/8", FakeReply::json(200, tenth));
    Figures warm;
    if (!measure(profiles, count / 10, warm, false))
        std::abort();
    for (int i = 0; i < runs; ++i) {
        backend.on("GET", "/api/chat/history/7/8", FakeReply::json(200, tenth));
        if (!measure(profiles, count / 10, small, false))
            std::abort();
        backend.on("GET", "/api/chat/history/7/8", FakeReply::json(200, reply));
        if (!measure(profiles, count, large, true))
            std::abort();

        QElapsedTimer decodeTimer;
        decodeTimer.start();
        int decoded = 0;
        for (const Json &m : parseJsonUtf8(reply))
            decoded += ChatMessage::fromJson(m).senderId > 0;
        decode.push_back(ms(decodeTimer));
        if (decoded != count)
            std::abort();
    }
    std::printf("%d chat messages (%lld bytes of reply); %d runs\n", count, static_cast<long long>(reply.size()),
                runs);
    ListBench::printHeading();
    ListBench::print("decode", decode);
    ListBench::print("reply→painted", large.fromReply);
    ListBench::print("select→painted", large.fromSelect);
    ListBench::print("scroll stall", large.stall);
    ListBench::print("memory, 10000 messages", large.memoryKiB, "KiB");
    ListBench::print("memory, 1000 messages", small.memoryKiB, "KiB");
    return 0;
}
