/*
 * Fills a list model with score assignments page by page, each request going through one
 * coroutine, fetch(). Scrolling and the page buttons reach it directly, typed text only through
 * the debouncer. m_loading admits one request at a time, and m_searchWaiting remembers a search
 * that settled meanwhile. Views follow rows through the model's signals and the rest through
 * changed().
 */
#include "controllers/ranking/ranking_history_controller.h"

#include "platform/debouncer.h"
#include "services/ranking/ranking_service.h"
#include "utils/api_constants.h"

#include <QPointer>

#include <algorithm>

#include <chrono>

QVariant RankingHistoryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size() || role != Qt::DisplayRole)
        return {};
    return m_items.at(index.row()).userName;
}

void RankingHistoryModel::append(const QList<RankingHistory> &items)
{
    if (items.isEmpty())
        return;
    const int first = int(m_items.size());
    // The range is inclusive and announced before the list grows: with 20 rows held and 20
    // arriving it is 20 to 39. An empty page would give a last row before the first, hence the
    // early return.
    beginInsertRows({}, first, first + int(items.size()) - 1);
    m_items.append(items);
    endInsertRows();
}

void RankingHistoryModel::clear()
{
    if (m_items.isEmpty())
        return;
    beginResetModel();
    m_items.clear();
    endResetModel();
}

RankingHistoryController::RankingHistoryController(QObject *parent)
    : QObject(parent), m_model(new RankingHistoryModel(this)),
      m_debouncer(new Debouncer(std::chrono::milliseconds(quietMs), this))
{
    connect(m_debouncer, &Debouncer::settled, this, [this] {
        // fetch() would return at once while a page is loading, so the search is only noted here.
        if (m_loading) {
            // Run once the page under way has arrived, rather than drop it.
            m_searchWaiting = true;
            return;
        }
        fetch(true, true);
    });
}

void RankingHistoryController::start() { fetch(false, false); }

void RankingHistoryController::reachedEnd()
{
    if (!m_loading && m_hasMore)
        fetch(false, false);
}

void RankingHistoryController::refresh() { fetch(true, false); }

void RankingHistoryController::previousPage()
{
    if (canGoBack())
        fetch(true, false);
}

void RankingHistoryController::nextPage()
{
    if (m_hasMore)
        fetch(false, false);
}

void RankingHistoryController::setSearchText(const QString &text)
{
    m_search = text;
    m_debouncer->push(text);
}

QCoro::Task<> RankingHistoryController::fetch(bool isRefreshing, bool isSearch)
{
    if (m_loading)
        co_return;
    m_loading = true;
    if (isSearch)
        m_searching = true;
    if (isRefreshing || isSearch) {
        m_currentPage = 1;
        m_model->clear();
        m_hasMore = true;
    }
    Q_EMIT changed();

    const RankingService service(ApiConstants::baseUrl());
    auto loading = Load::run(this, service.getRankingHistory(m_currentPage, m_search));
    const auto outcome = co_await std::move(loading);
    if (!outcome)
        co_return;
    if (outcome->failed()) {
        Q_EMIT feedback({QStringLiteral("Erro ao carregar histórico: ") + outcome->error, Feedback::Error});
    } else {
        const PaginatedResult<RankingHistory> &page = *outcome->value;
        m_model->append(page.items);
        const int size = RankingService::kHistoryPageSize;
        // Rounds up: at 20 to a page, 41 records give (41 + 19) / 20 = 3 pages. A negative count
        // is taken as 0, which gives 0 pages.
        m_totalPages = (std::max(page.totalCount, 0) + size - 1) / size;
        m_hasMore = m_currentPage < m_totalPages;
        if (m_hasMore)
            ++m_currentPage;
    }
    m_loading = false;
    if (isSearch)
        m_searching = false;
    Q_EMIT changed();
    if (m_searchWaiting) {
        // Cleared before the call so the search runs once; m_loading is already false, so fetch()
        // gets past its guard.
        m_searchWaiting = false;
        fetch(true, true);
    }
}
