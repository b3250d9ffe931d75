// The chat's contact list with 1000 people and groups.

#include "list_bench.h"
#include "list_cases.h"

#include "support/fake_backend.h"

#include "controllers/chat/chat_controller.h"
#include "providers/user_profile_provider.h"
#include "utils/json.h"
#include "widgets/chat/chat_section.h"

#include <QApplication>
#include <QListView>
#include <QTest>

namespace {

// Times the chat's contact list against canned replies: contacts() builds the JSON, measure()
// opens a fresh section on it, and ListCases::chatContacts() switches replies and prints the
// figures. The reply must be set on the backend before measure() runs, since the new section loads
// its contacts from there. Each run adds to a Figures passed by reference, and a false from
// measure() ends the case before anything is printed.
const char *const kFirst[] = {"Ana", "Bruno", "Carla", "Davi", "Elisa", "Fábio", "Gabriela", "Heitor"};
const char *const kLast[] = {"Lima", "Sá", "Nogueira", "Araújo", "Vasconcelos", "Ribeiro", "Teixeira"};

// Contact i gets id 100 + i, and the number in its name keeps names distinct although the name
// lists repeat. Every 25th is a group: 25 becomes "Equipe Vasconcelos 25" with id 125, and 1000
// contacts hold 40 groups.
QByteArray contacts(int count)
{
    Json list = Json::array();
    for (int i = 1; i <= count; ++i) {
        const bool group = i % 25 == 0;
        Json c{{"id", 100 + i},
               {"name", group ? "Equipe " + std::string(kLast[i % 7]) + " " + std::to_string(i)
                              : std::string(kFirst[i % 8]) + " " + kLast[i % 7] + " " + std::to_string(i)},
               {"type", group ? "group" : "user"},
               {"avatar_url", nullptr},
               {"status", i % 3 ? "Offline" : "Online"}};
        list.push_back(std::move(c));
    }
    return QByteArray::fromStdString(list.dump());
}

struct Figures {
    std::vector<double> fromReply, stall, memoryKiB;
};

bool measure(UserProfileProvider &profiles, int count, Figures &out, bool full)
{
    ListBench::settle();
    // Read before the widgets exist, so the later difference covers the host and the whole
    // section.
    const double floorKiB = ListBench::residentKiB();
    QWidget host;
    host.resize(1600, 1000);
    auto *section = new ChatSection(&profiles, nullptr, std::nullopt, &host);
    section->resize(1600, 1000);
    host.show();
    ChatController *chat = section->controller();
    double painted = -1;
    // Connected after the tab's own handler: the model holds the contacts.
    QObject::connect(chat, &ChatController::contactsChanged, section, [&] {
        // Keeps the first painting only: -1 means not painted yet, and a change before Loaded must
        // not count.
        if (painted >= 0 || chat->contactsState() != ChatController::ContactsState::Loaded)
            return;
        QElapsedTimer t;
        t.start();
        // QListView may put its layout off; forcing it, and using repaint() instead of update(),
        // puts both costs inside the timed span.
        section->contactList()->doItemsLayout();
        section->contactList()->viewport()->repaint();
        painted = ListBench::ms(t);
    });
    // The size check turns away a run that loaded the other reply, 100 contacts where 1000 were
    // due.
    if (!ListBench::waitFor([&] { return painted >= 0; }, 30000) || chat->contacts().size() != count)
        return false;
    QApplication::processEvents();
    // Taken before the scroll, so rows first painted while scrolling are not in this figure.
    out.memoryKiB.push_back(ListBench::residentKiB() - floorKiB);
    if (!full)
        return true;
    out.fromReply.push_back(painted);
    const double stall = ListBench::wheelScrollStall(section->contactList());
    if (stall < 0)
        return false;
    out.stall.push_back(stall);
    return true;
}

} // namespace

bool ListCases::chatContacts(FakeBackend &backend, UserProfileProvider &profiles, int runs)
{
    constexpr int count = 1000;
    const QByteArray reply = contacts(count);
    const QByteArray tenth = contacts(count / 10);
    Figures large, small;
    // A first list warms the caches (fonts, styles) that every later one finds.
    backend.on("GET", "/api/chat/contacts", FakeReply::json(200, tenth));
    Figures warm;
    if (!measure(profiles, count / 10, warm, false))
        return false;
    for (int i = 0; i < runs; ++i) {
        backend.on("GET", "/api/chat/contacts", FakeReply::json(200, tenth));
        if (!measure(profiles, count / 10, small, false))
            return false;
        backend.on("GET", "/api/chat/contacts", FakeReply::json(200, reply));
        if (!measure(profiles, count, large, true))
            return false;
    }
    std::printf("chat contacts: %d (%lld bytes of reply); %d runs\n", count, static_cast<long long>(reply.size()),
                runs);
    ListBench::printHeading();
    ListBench::print("reply→painted", large.fromReply);
    ListBench::print("scroll stall", large.stall);
    ListBench::print("memory, 1000 contacts", large.memoryKiB, "KiB");
    ListBench::print("memory, 100 contacts", small.memoryKiB, "KiB");
    return true;
}
