// The task board with 2000 tasks (a third in each column, half of them with
// a description of a few lines, some assigned). Measures, over several runs
// (min / median / max):
//   reply→painted  from the tasks' reply handed over to the board until
//                  the three columns are painted
//   load→painted   the same from the screen's creation (request over
//                  loopback and decoding included)
//   drop→painted   one card dropped on another column (the drop event as
//                  the column receives it) until both columns are painted
//   scroll stall   the longest wheel step while scrolling each column from
//                  top to bottom
//   memory         the resident memory the board adds once painted, at 2000
//                  tasks and at 200
// Run by hand (QT_QPA_PLATFORM=offscreen works); never part of CTest.

#include "list_bench.h"
#include "support/fake_backend.h"
#include "support/test_env.h"

#include "controllers/tasks/kanban_controller.h"
#include "platform/platform_services.h"
#include "widgets/tasks/kanban_screen.h"
#include "utils/json.h"
#include "widgets/tasks/kanban_column.h"

#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const char *const kStatuses[] = {"todo", "inProgress", "done"};
const char *const kPeople[] = {"Ana Lima", "Bruno Sá", "Carla Nogueira", "Davi Araújo"};

QByteArray tasks(int count)
{
    Json tasks = Json::array();
    for (int i = 1; i <= count; ++i) {
        Json t{{"id", i},
               {"title", "Tarefa " + std::to_string(i) + ": conferir autorizações pendentes"},
               {"description", i % 2 ? "Ligar para os pacientes da agenda de amanhã e confirmar o horário; anotar "
                                       "quem pediu remarcação e avisar a recepção da unidade."
                                     : ""},
               {"status", kStatuses[i % 3]},
               {"task_order", i}};
        t["assigned_user_id"] = i % 4 ? Json(i % 4) : Json(nullptr);
        t["assigned_user_name"] = i % 4 ? Json(kPeople[i % 4]) : Json(nullptr);
        tasks.push_back(std::move(t));
    }
    return QByteArray::fromStdString(tasks.dump());
}

using ListBench::ms;

using ListBench::settle;

// The application's network manager, noting when the tasks' reply arrives
// (before the board hears of it).
class Watch : public QNetworkAccessManager {
public:
    QElapsedTimer sinceReply;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override
    {
        QNetworkReply *reply = QNetworkAccessManager::createRequest(op, request, data);
        if (request.url().path() == u"/api/kanban/tasks")
            connect(reply, &QNetworkReply::finished, this, [this] { sinceReply.start(); });
        return reply;
    }
};

} // namespace

struct Figures {
    std::vector<double> fromReply, fromLoad, drop, stall, memoryKiB;
};

// The board loaded with `count` tasks; the figures of that run go to `out`.
bool measure(Watch &network, int count, Figures &out, bool full)
{
    settle();
    const double floorKiB = ListBench::residentKiB();
    QElapsedTimer total;
    total.start();
    std::unique_ptr<KanbanScreen> screen(new KanbanScreen);
    screen->resize(1400, 900);
    screen->show();
    double painted = -1;
    // Connected after the screen's own handler: the columns hold the cards.
    QObject::connect(screen->controller(), &KanbanController::changed, screen.get(), [&] {
        if (screen->controller()->state() != KanbanController::State::Loaded || painted >= 0)
            return;
        screen->repaint();
        painted = ms(network.sinceReply);
    });
    if (!ListBench::waitFor([&] { return painted >= 0; }, 30000) || screen->controller()->tasks().size() != count) {
        std::fprintf(stderr, "the board did not load: %s\n", qPrintable(screen->controller()->error()));
        return false;
    }
    out.memoryKiB.push_back(ListBench::residentKiB() - floorKiB);
    if (!full)
        return true;
    out.fromReply.push_back(painted);
    out.fromLoad.push_back(ms(total));

    double longest = 0;
    for (const KanbanStatus status : {KanbanStatus::todo, KanbanStatus::inProgress, KanbanStatus::done}) {
        const double stall = ListBench::wheelScrollStall(screen->column(status)->list());
        if (stall < 0) {
            std::fprintf(stderr, "the wheel did not scroll a column to its end\n");
            return false;
        }
        longest = std::max(longest, stall);
    }
    out.stall.push_back(longest);

    KanbanBoard::Column *done = screen->column(KanbanStatus::done);
    const KanbanTask card = *screen->controller()->task(QStringLiteral("1"));
    QMimeData mime;
    mime.setData(KanbanController::dragMimeType, KanbanController::encodeDrag(card));
    // The column has seen the card come in, as in a real drag.
    QDragEnterEvent enter(done->rect().center(), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(done, &enter);
    QElapsedTimer dropTimer;
    dropTimer.start();
    QDropEvent event(QPointF(done->rect().center()), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(done, &event);
    screen->repaint();
    out.drop.push_back(ms(dropTimer));
    if (screen->controller()->task(QStringLiteral("1"))->status != KanbanStatus::done) {
        std::fprintf(stderr, "the drop did not move the card\n");
        return false;
    }
    return true;
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    TestStores::install();
    Watch network;
    Platform::setNetwork(&network);
    constexpr int count = 2000;
    const QByteArray reply = tasks(count);
    const QByteArray tenth = tasks(count / 10);

    FakeBackend backend;
    if (!backend.start())
        return 1;
    backend.on("GET", "/api/users", FakeReply::json(200, R"({"users":[],"total_count":0})"));
    backend.on("PUT", "/api/kanban/tasks/1/status", FakeReply::json(200, "{}"));

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    Figures large, small;
    // A first board warms the caches (fonts, styles) that every later one finds.
    backend.on("GET", "/api/kanban/tasks", FakeReply::json(200, tenth));
    Figures warm;
    if (!measure(network, count / 10, warm, false))
        return 1;
    for (int i = 0; i < runs; ++i) {
        backend.on("GET", "/api/kanban/tasks", FakeReply::json(200, tenth));
        if (!measure(network, count / 10, small, false))
            return 1;
        backend.on("GET", "/api/kanban/tasks", FakeReply::json(200, reply));
        if (!measure(network, count, large, true))
            return 1;
    }
    std::printf("%d tasks (%lld bytes of reply); %d runs\n", count, static_cast<long long>(reply.size()), runs);
    ListBench::printHeading();
    ListBench::print("reply→painted", large.fromReply);
    ListBench::print("load→painted", large.fromLoad);
    ListBench::print("drop→painted", large.drop);
    ListBench::print("scroll stall", large.stall);
    ListBench::print("memory, 2000 tasks", large.memoryKiB, "KiB");
    ListBench::print("memory, 200 tasks", small.memoryKiB, "KiB");
    return 0;
}
