// The task board with 1000 tasks (a third in each column, half of them with
// a description of a few lines, some assigned). Measures, as medians of
// several runs:
//   reply→painted  from the tasks' reply handed over to the board until
//                  the three columns are painted
//   load→painted   the same from the screen's creation (request over
//                  loopback and decoding included)
//   drop→painted   one card dropped on another column (the drop event as
//                  the column receives it) until both columns are painted
// Run by hand (QT_QPA_PLATFORM=offscreen works); never part of CTest.

#include "support/fake_backend.h"
#include "support/test_env.h"

#include "controllers/kanban_controller.h"
#include "platform/platform_services.h"
#include "screens/kanban_screen.h"
#include "utils/json.h"
#include "widgets/kanban/kanban_column.h"

#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const char *const kStatuses[] = {"todo", "inProgress", "done"};
const char *const kPeople[] = {"Ana Lima", "Bruno Sá", "Carla Nogueira", "Davi Araújo"};

QByteArray thousandTasks()
{
    Json tasks = Json::array();
    for (int i = 1; i <= 1000; ++i) {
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

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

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

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    TestStores::install();
    Watch network;
    Platform::setNetwork(&network);
    const QByteArray reply = thousandTasks();

    FakeBackend backend;
    if (!backend.start())
        return 1;
    backend.on("GET", "/api/kanban/tasks", FakeReply::json(200, reply));
    backend.on("GET", "/api/users", FakeReply::json(200, R"({"users":[],"total_count":0})"));
    backend.on("PUT", "/api/kanban/tasks/1/status", FakeReply::json(200, "{}"));

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<double> fromReply, fromLoad, drop;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer total;
        total.start();
        auto *screen = new KanbanScreen;
        screen->resize(1400, 900);
        screen->show();
        double painted = -1;
        // Connected after the screen's own handler: the columns hold the cards.
        QObject::connect(screen->controller(), &KanbanController::changed, screen, [&] {
            if (screen->controller()->state() != KanbanController::State::Loaded || painted >= 0)
                return;
            screen->repaint();
            painted = ms(network.sinceReply);
        });
        if (!QTest::qWaitFor([&] { return painted >= 0; }, 30000) || screen->controller()->tasks().size() != 1000) {
            std::fprintf(stderr, "the board did not load: %s\n", qPrintable(screen->controller()->loadError()));
            return 1;
        }
        fromReply.push_back(painted);
        fromLoad.push_back(ms(total));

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
        drop.push_back(ms(dropTimer));
        if (screen->controller()->task(QStringLiteral("1"))->status != KanbanStatus::done) {
            std::fprintf(stderr, "the drop did not move the card\n");
            return 1;
        }
        delete screen;
        QTest::qWait(50);
    }
    std::printf("1000 tasks (%lld bytes of reply); medians of %d runs\n", static_cast<long long>(reply.size()), runs);
    std::printf("%-15s %9.2f ms\n", "reply→painted", median(fromReply));
    std::printf("%-15s %9.2f ms\n", "load→painted", median(fromLoad));
    std::printf("%-15s %9.2f ms\n", "drop→painted", median(drop));
    return 0;
}
