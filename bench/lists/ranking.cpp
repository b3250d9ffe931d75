// The staff ranking at scale: the HR page's ranking tile with 1000 users
// (and its PDF), and the score history loaded page by page (20 a page) up
// to 1000 records.

#include "list_bench.h"
#include "list_cases.h"

#include "support/fake_backend.h"

#include "controllers/ranking/ranking_controller.h"
#include "controllers/ranking/ranking_history_controller.h"
#include "providers/user_profile_provider.h"
#include "widgets/ranking/ranking_history_screen.h"
#include "utils/json.h"
#include "utils/ranking_pdf_exporter.h"
#include "widgets/ranking/ranking_section.h"

#include <QApplication>
#include <QBuffer>
#include <QListView>
#include <QPdfDocument>
#include <QTest>

#include <algorithm>
#include <memory>

using ListBench::ms;

namespace {

// Builds synthetic staff and score records and measures two lists on them, plus the PDF export.
// ranking() times the composing of the PDF, then alternates replies of 100 and 1000 users through
// measureTile(); scoreHistory() serves pages on request while measureHistory() asks for one after
// another. Both measuring functions append to a Figures owned by the case, and a false from either
// ends the case at once. Records derive from their index, so runs see the same data.
const QStringList kFirst{QStringLiteral("Ana"), QStringLiteral("Bruno"), QStringLiteral("Cláudia"),
                         QStringLiteral("Diego"), QStringLiteral("Elaine"), QStringLiteral("Fábio"),
                         QStringLiteral("Gisele"), QStringLiteral("Hugo")};
const QStringList kLast{QStringLiteral("Santos"), QStringLiteral("Farias"), QStringLiteral("Moura"),
                        QStringLiteral("Sales"), QStringLiteral("Bastos"), QStringLiteral("Rezende")};
const QStringList kFunctions{QStringLiteral("Recepção"), QStringLiteral("Enfermagem"), QStringLiteral("Faturamento"),
                             QStringLiteral("Telefonista"), QStringLiteral("Laboratório")};

// The last name moves on at every seventh index, the first name at each one: 8 gives kFirst[0] and
// kLast[1], "Ana Farias". Pairs come round again after 168 indexes, so a name alone does not
// identify a record.
QString personName(int i) { return kFirst.at(i % kFirst.size()) + QLatin1Char(' ') + kLast.at(i / 7 % kLast.size()); }

QList<RankedUser> rankedUsers(int count)
{
    QList<RankedUser> users;
    for (int i = 1; i <= count; ++i) {
        RankedUser user;
        user.id = i;
        user.name = personName(i) + QStringLiteral(" %1").arg(i);
        // Every ninth user keeps an empty funcao, which rankingReply() sends as null, so both
        // forms of a row occur.
        if (i % 9)
            user.funcao = kFunctions.at(i % kFunctions.size());
        // Scores fall as ids rise, from 4995 for user 1 to 0 for user 1000, so the list is built
        // in ranking order without ties; a larger count would go negative.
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

// Pages count from 1. With a total of 100, page 5 holds ids 81 to 100 and page 6 has no items;
// total_count stays the full total, not the size of the page.
QByteArray historyPage(int page, int total)
{
    Json items = Json::array();
    for (int id = (page - 1) * 20 + 1; id <= std::min(page * 20, total); ++id) {
        Json item{{"id", id}, {"user_name", personName(id).toStdString()}, {"score_assigned", id % 7 == 0 ? -10 : 25},
                  {"assigned_by_name", "Fernanda Alves Ribeiro"}, {"created_at", "2025-03-01T13:30:00"}};
        if (id % 3)
            item["justification"] = "Reorganizou a agenda de retornos sem ser solicitado, ajudando a equipe.";
        items.push_back(std::move(item));
    }
    return QByteArray::fromStdString(Json{{"items", items}, {"total_count", total}}.dump());
}

using ListBench::settle;

// A full run adds one value to each vector its measuring function fills, any other run only its
// memory. measureTile() leaves pageSlowest empty.
struct Figures {
    std::vector<double> fromReply, stall, memoryKiB, pageSlowest;
};

// The tile given `count` users; false when it did not show them or scroll.
bool measureTile(UserProfileProvider &profiles, int count, Figures &out, bool full)
{
    settle();
    const double floorKiB = ListBench::residentKiB();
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
        // Queued so that the painting waits until the remaining handlers of this signal have run,
        // whatever the order of connection. Their time counts too, as the clock is already
        // running.
        QMetaObject::invokeMethod(
            tile,
            [&] {
                tile->listView()->viewport()->repaint();
                shown = ms(afterReply);
            },
            Qt::QueuedConnection);
    });
    if (!ListBench::waitFor([&] { return shown >= 0; }, 60000) || tile->listModel()->rowCount() != count)
        return false;
    out.memoryKiB.push_back(ListBench::residentKiB() - floorKiB);
    if (!full)
        return true;
    out.fromReply.push_back(shown);
    const double stall = ListBench::wheelScrollStall(tile->listView());
    if (stall < 0)
        return false;
    out.stall.push_back(stall);
    return true;
}

// The history loaded page by page up to `total` records.
bool measureHistory(int total, Figures &out, bool full)
{
    settle();
    const double floorKiB = ListBench::residentKiB();
    RankingHistoryScreen screen;
    screen.resize(900, 800);
    screen.show();
    RankingHistoryController *history = screen.controller();
    std::vector<double> pages;
    QElapsedTimer afterReply;
    int painted = 0;
    QObject::connect(history, &RankingHistoryController::changed, &screen, [&] {
        // A change that leaves the controller loading is not a finished page and must not be
        // counted.
        if (history->isLoading())
            return;
        afterReply.start();
        screen.listView()->viewport()->repaint();
        pages.push_back(ms(afterReply));
        ++painted;
    });
    while (history->model()->rowCount() < total) {
        // Noted before nextPage(), so a page painted at once still counts as new in the wait
        // below.
        const int loaded = painted;
        // The first pass asks for nothing and waits for the page the screen loads by itself; 1000
        // records then take 49 calls of nextPage().
        if (history->model()->rowCount() > 0)
            history->nextPage();
        if (!ListBench::waitFor([&] { return painted > loaded && !history->isLoading(); }, 60000))
            return false;
    }
    out.memoryKiB.push_back(ListBench::residentKiB() - floorKiB);
    if (!full)
        return true;
    // A run of 1000 records paints 50 pages but adds only their median, so the printed spread is
    // between runs; the slowest page is kept apart, where the median would hide it.
    out.fromReply.push_back(ListBench::median(pages));
    out.pageSlowest.push_back(*std::max_element(pages.begin(), pages.end()));
    const double stall = ListBench::wheelScrollStall(screen.listView());
    if (stall < 0)
        return false;
    out.stall.push_back(stall);
    return true;
}

} // namespace

bool ListCases::ranking(FakeBackend &backend, UserProfileProvider &profiles, int runs)
{
    constexpr int count = 1000;
    const QList<RankedUser> users = rankedUsers(count);

    std::vector<double> compose;
    QByteArray pdf;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        pdf = RankingPdfExporter::compose(users, QStringLiteral("Ranking de Março de 2025"));
        compose.push_back(ms(t));
    }
    // The document reads from the buffer and the buffer from pdf, so both must outlive it;
    // declared in this order, they are destroyed after it. Only the last composed file is opened,
    // to count its pages.
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    std::printf("ranking PDF: %d users, %d pages, %lld bytes; %d runs\n", count, document.pageCount(),
                static_cast<long long>(pdf.size()), runs);
    ListBench::printHeading();
    ListBench::print("compose", compose);
    std::printf("\n");

    const QByteArray reply = rankingReply(users);
    const QByteArray tenth = rankingReply(rankedUsers(count / 10));
    backend.on("GET", QStringLiteral("/api/ranking"), FakeReply::json(200, tenth));
    // The figures in warm are dropped: that tile pays the first-use costs, which would otherwise
    // blur the first small run.
    Figures warm, large, small;
    if (!measureTile(profiles, count / 10, warm, false))
        return false;
    for (int i = 0; i < runs; ++i) {
        backend.on("GET", QStringLiteral("/api/ranking"), FakeReply::json(200, tenth));
        if (!measureTile(profiles, count / 10, small, false))
            return false;
        backend.on("GET", QStringLiteral("/api/ranking"), FakeReply::json(200, reply));
        if (!measureTile(profiles, count, large, true))
            return false;
    }
    std::printf("ranking tile: %d users (%lld bytes of reply); %d runs\n", count,
                static_cast<long long>(reply.size()), runs);
    ListBench::printHeading();
    ListBench::print("reply→painted", large.fromReply);
    ListBench::print("scroll stall", large.stall);
    ListBench::print("memory, 1000 users", large.memoryKiB, "KiB");
    ListBench::print("memory, 100 users", small.memoryKiB, "KiB");
    return true;
}

bool ListCases::scoreHistory(FakeBackend &backend, UserProfileProvider &, int runs)
{
    constexpr int total = 1000;
    // How many records the backend holds; the route outlives this case.
    auto served = std::make_shared<int>(total);
    // The lambda shares ownership of served and reads it at each request, so one route answers
    // both sizes and changing the number before a run is enough. At 100, measureHistory() is done
    // after page 5.
    backend.on("GET", QStringLiteral("/api/ranking/history"), [served](const RecordedRequest &r) {
        return FakeReply::json(200, historyPage(r.query.queryItemValue(QStringLiteral("page")).toInt(), *served));
    });
    Figures large, small;
    for (int i = 0; i < runs; ++i) {
        *served = total / 10;
        if (!measureHistory(total / 10, small, false))
            return false;
        *served = total;
        if (!measureHistory(total, large, true))
            return false;
    }
    std::printf("score history: %d records in pages of 20; %d runs\n", total, runs);
    ListBench::printHeading();
    ListBench::print("page reply→painted", large.fromReply);
    ListBench::print("slowest page", large.pageSlowest);
    ListBench::print("scroll stall", large.stall);
    ListBench::print("memory, 1000 records", large.memoryKiB, "KiB");
    ListBench::print("memory, 100 records", small.memoryKiB, "KiB");
    return true;
}
