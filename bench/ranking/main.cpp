// The staff ranking at scale. Measures, as medians of several runs unless
// said otherwise:
//   pdf            the ranking PDF of 1,000 users: composing time, pages, bytes
//   tile           the ranking tile given 1,000 users: from the reply read to
//                  the list painted; memory taken by the tile with its list
//   tile scroll    the slowest step (scroll + paint) of a pass through the list
//   history        the score history loaded page by page up to 1,000 records:
//                  the slowest and the median page from reply to painted;
//                  memory; the slowest scroll step over the 1,000 cards
// Run by hand (QT_QPA_PLATFORM=offscreen works); never part of CTest.

#include "support/fake_backend.h"
#include "support/test_env.h"

#include "controllers/ranking_controller.h"
#include "controllers/ranking_history_controller.h"
#include "providers/user_profile_provider.h"
#include "screens/ranking_history_screen.h"
#include "utils/ranking_pdf_exporter.h"
#include "widgets/dashboard_sections/rh_section/ranking_section.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QPdfDocument>
#include <QBuffer>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QStringList kFirst{QStringLiteral("Ana"), QStringLiteral("Bruno"), QStringLiteral("Cláudia"),
                         QStringLiteral("Diego"), QStringLiteral("Elaine"), QStringLiteral("Fábio"),
                         QStringLiteral("Gisele"), QStringLiteral("Hugo")};
const QStringList kLast{QStringLiteral("Santos"), QStringLiteral("Farias"), QStringLiteral("Moura"),
                        QStringLiteral("Sales"), QStringLiteral("Bastos"), QStringLiteral("Rezende")};
const QStringList kFunctions{QStringLiteral("Recepção"), QStringLiteral("Enfermagem"), QStringLiteral("Faturamento"),
                             QStringLiteral("Telefonista"), QStringLiteral("Laboratório")};

// The index must not be negative. The first name changes with each number and the last name every
// 7: 20 gives kFirst 4 and kLast 20 / 7 % 6 = 2, "Elaine Moura". The 48 pairs repeat over 1,000
// users, so thousandUsers() adds the number.
QString personName(int i) { return kFirst.at(i % kFirst.size()) + QLatin1Char(' ') + kLast.at(i / 7 % kLast.size()); }

// Returned already in ranking order: the scores fall by 5 from 4995 for the first user to 0 for
// the last, with no ties.
QList<RankedUser> thousandUsers()
{
    QList<RankedUser> users;
    for (int i = 1; i <= 1000; ++i) {
        RankedUser user;
        user.id = i;
        user.name = personName(i) + QStringLiteral(" %1").arg(i);
        // Users 9, 18 and so on to 999 keep an empty funcao, 111 in all, so the PDF and the tile
        // also meet rows without one.
        if (i % 9)
            user.funcao = kFunctions.at(i % kFunctions.size());
        user.score = 5000 - 5 * i;
        users.append(user);
    }
    return users;
}

QByteArray rankingReply(const QList<RankedUser> &users)
{
    Json list = Json::array();
    for (const RankedUser &user : users) {
        Json row{{"id", user.id}, {"name", user.name.toStdString()}, {"score", user.score}};
        row["funcao"] = user.funcao ? Json(user.funcao->toStdString()) : Json(nullptr);
        row["photo_url"] = nullptr;
        list.push_back(std::move(row));
    }
    return QByteArray::fromStdString(list.dump());
}

// Pages count from 1 and hold 20 records: page 3 has ids 41 to 60. A page past the end has an
// empty items array, while total_count stays the full total.
QByteArray historyPage(int page, int total)
{
    Json items = Json::array();
    for (int id = (page - 1) * 20 + 1; id <= std::min(page * 20, total); ++id) {
        Json item{{"id", id}, {"user_name", personName(id).toStdString()}, {"score_assigned", id % 7 == 0 ? -10 : 25},
                  {"assigned_by_name", "Fernanda Alves Ribeiro"}, {"created_at", "2025-03-01T13:30:00"}};
        // Records 3, 6, 9 and so on go without the justification key altogether, so the list mixes
        // cards with and without that text.
        if (id % 3)
            item["justification"] = "Reorganizou a agenda de retornos sem ser solicitado, ajudando a equipe.";
        items.push_back(std::move(item));
    }
    return QByteArray::fromStdString(Json{{"items", items}, {"total_count", total}}.dump());
}

// Works on a copy, so sorting leaves the caller's values in the order of the runs. The vector must
// not be empty; an even count gives the upper of the two middle values (index 2 of 4), not their
// mean.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

// The resident memory of the process, in KiB.
long residentKiB()
{
    // The path exists on Linux; where it cannot be opened, the result is 0 and the memory growth
    // prints as 0.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // Read in one go, since files in /proc report a size of 0. A line "VmRSS:  51200 kB" loses its
    // 6-character label, is trimmed, and its first word gives 51200.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// The slowest step of a pass from top to bottom, each step scrolled and painted.
double slowestScrollStep(QListView *list)
{
    QScrollBar *bar = list->verticalScrollBar();
    bar->setValue(0);
    double slowest = 0;
    const int step = std::max(1, list->viewport()->height() / 3);
    for (int value = 0; value <= bar->maximum(); value += step) {
        QElapsedTimer t;
        t.start();
        bar->setValue(value);
        // repaint() paints before it returns, inside the timed span; update() would merely queue
        // the paint and leave it out of the figure.
        list->viewport()->repaint();
        slowest = std::max(slowest, ms(t));
    }
    return slowest;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    TestStores::install();
    // An argument that is no number reads as 0 and is raised to 1, so median() is not handed an
    // empty vector.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const QList<RankedUser> users = thousandUsers();

    // ---- the PDF
    std::vector<double> compose;
    QByteArray pdf;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        pdf = RankingPdfExporter::compose(users, QStringLiteral("Ranking de Março de 2025"));
        compose.push_back(ms(t));
    }
    // The buffer reads pdf in place and the document reads from the buffer, so the three are
    // declared in an order that destroys the document first.
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    std::printf("ranking PDF, 1000 users: %d pages, %lld bytes, %.1f ms to compose (median of %d)\n",
                document.pageCount(), static_cast<long long>(pdf.size()), median(compose), runs);

    FakeBackend backend;
    if (!backend.start())
        return 1;
    backend.on("GET", QStringLiteral("/api/ranking"), FakeReply::json(200, rankingReply(users)));
    const int historyTotal = 1000;
    backend.on("GET", QStringLiteral("/api/ranking/history"), [](const RecordedRequest &r) {
        return FakeReply::json(200, historyPage(r.query.queryItemValue(QStringLiteral("page")).toInt(), historyTotal));
    });
    UserProfileProvider profiles;

    // ---- the tile
    std::vector<double> tileShown, tileScroll;
    std::vector<long> tileMemory;
    for (int i = 0; i < runs; ++i) {
        const long before = residentKiB();
        QWidget window;
        window.resize(1200, 900);
        auto *tile = new RankingSection(&profiles, &window);
        tile->setGeometry(20, 20, 560, 560);
        window.show();
        QElapsedTimer afterReply;
        double shown = -1;
        QObject::connect(tile->controller(), &RankingController::changed, tile, [&] {
            if (tile->controller()->state() != RankingController::State::Loaded || shown >= 0)
                return;
            afterReply.start();
            // Queued, so the paint runs after the slots connected directly to changed have
            // returned, once the tile has dealt with the new state.
            QMetaObject::invokeMethod(
                tile,
                [&] {
                    tile->listView()->viewport()->repaint();
                    shown = ms(afterReply);
                },
                Qt::QueuedConnection);
        });
        // A list of any other length would give figures for a different amount of work, so the
        // program aborts rather than report them.
        if (!QTest::qWaitFor([&] { return shown >= 0; }, 60000) || tile->listModel()->rowCount() != 1000)
            std::abort();
        tileShown.push_back(shown);
        // Read before the scrolling pass, so that what scrolling allocates is not counted.
        tileMemory.push_back(residentKiB() - before);
        tileScroll.push_back(slowestScrollStep(tile->listView()));
    }
    std::printf("ranking tile, 1000 users: reply→painted %.2f ms, memory +%ld KiB, slowest scroll step %.2f ms\n",
                median(tileShown), tileMemory[tileMemory.size() / 2], median(tileScroll));

    // ---- the history
    std::vector<double> pageSlowest, pageMedian, historyScroll;
    std::vector<long> historyMemory;
    for (int i = 0; i < runs; ++i) {
        const long before = residentKiB();
        RankingHistoryScreen screen;
        screen.resize(900, 800);
        screen.show();
        RankingHistoryController *history = screen.controller();
        std::vector<double> pages;
        QElapsedTimer afterReply;
        int painted = 0;
        QObject::connect(history, &RankingHistoryController::changed, &screen, [&] {
            if (history->isLoading())
                return;
            afterReply.start();
            screen.listView()->viewport()->repaint();
            pages.push_back(ms(afterReply));
            ++painted;
        });
        // The first pass asks for nothing and waits for the page the screen loads by itself;
        // nextPage() is called once there are rows. At 20 records a page, 1,000 records take 50
        // passes.
        while (history->model()->rowCount() < historyTotal) {
            // Noted before nextPage(), so a paint counts for this page however soon it follows the
            // call.
            const int loaded = painted;
            if (history->model()->rowCount() > 0)
                history->nextPage();
            if (!QTest::qWaitFor([&] { return painted > loaded && !history->isLoading(); }, 60000))
                std::abort();
        }
        historyMemory.push_back(residentKiB() - before);
        // Each run is reduced to its slowest and its median page; the printed times are the
        // medians of these over the runs.
        pageSlowest.push_back(*std::max_element(pages.begin(), pages.end()));
        pageMedian.push_back(median(pages));
        historyScroll.push_back(slowestScrollStep(screen.listView()));
    }
    // The counts in this text are fixed: they match historyTotal at 1000 and the 20 records a page
    // of historyPage(), and must be changed along with them.
    std::printf("score history, 1000 records in 50 pages: page reply→painted median %.2f ms, slowest %.2f ms; "
                "memory +%ld KiB; slowest scroll step %.2f ms\n",
                median(pageMedian), median(pageSlowest), historyMemory[historyMemory.size() / 2],
                median(historyScroll));
    return 0;
}
