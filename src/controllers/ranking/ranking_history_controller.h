#pragma once

#include "controllers/feedback.h"
#include "controllers/load.h"
#include "models/ranking/ranking_model.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

class Debouncer;

// The score assignments loaded so far, as a list model: one row per record,
// in the backend's order. Rows are appended page by page; a new search or a
// refresh empties it first.
class RankingHistoryModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_items.size()); }
    // Qt::DisplayRole: the receiver's name (what a screen reader reads).
    QVariant data(const QModelIndex &index, int role) const override;

    const RankingHistory &at(int row) const { return m_items.at(row); }
    const QList<RankingHistory> &items() const { return m_items; }

    void append(const QList<RankingHistory> &items);
    void clear();

private:
    QList<RankingHistory> m_items;
};

// The history of score assignments, 20 to a page, appended as the reader
// reaches the end of the list, with a search by receiver (sent after 500 ms
// of quiet) and a refresh that starts again from page 1.
//
// One page request runs at a time: scrolling, the page buttons and a refresh
// that come meanwhile are ignored. A search that settles meanwhile is not
// lost: it runs as soon as the page under way has arrived. A failed page
// keeps what was shown and the page counters, so the next attempt asks for
// the same page; it is reported as "Erro ao carregar histórico: <erro>".
//
//     auto *history = new RankingHistoryController(this);
//     list->setModel(history->model());
//     connect(history, &RankingHistoryController::changed, this, &Screen::redraw);
//     connect(history, &RankingHistoryController::feedback, this, [this](const Feedback &f) { SnackBar::show(this, f); });
//     history->start();
class RankingHistoryController : public QObject {
    Q_OBJECT
public:
    static constexpr int quietMs = 500;

    explicit RankingHistoryController(QObject *parent = nullptr);

    RankingHistoryModel *model() const { return m_model; }

    // The next page to ask for while more remain; the last page loaded when
    // none remain.
    int currentPage() const { return m_currentPage; }
    int totalPages() const { return m_totalPages; }
    // The number of the last page loaded (0 while a reload is under way).
    int lastLoadedPage() const { return m_hasMore ? m_currentPage - 1 : m_currentPage; }
    bool isLoading() const { return m_loading; }
    bool isSearching() const { return m_searching; }
    bool hasMore() const { return m_hasMore; }
    const QString &searchText() const { return m_search; }
    bool canGoBack() const { return lastLoadedPage() >= 2; }
    bool canGoForward() const { return m_hasMore; }

    // Page 1.
    void start();
    // The list reached its end: the next page, when there is one.
    void reachedEnd();
    // From page 1 again, with the search as it is.
    void refresh();
    // "Anterior": from page 1 again.
    void previousPage();
    // "Próxima": the next page, appended.
    void nextPage();
    // The text typed; page 1 for it once typing has stopped for 500 ms.
    void setSearchText(const QString &text);

Q_SIGNALS:
    void changed();
    void feedback(const Feedback &message);

private:
    QCoro::Task<> fetch(bool isRefreshing, bool isSearch);

    RankingHistoryModel *m_model;
    Debouncer *m_debouncer;
    int m_currentPage = 1;
    int m_totalPages = 1;
    bool m_loading = false;
    bool m_searching = false;
    bool m_hasMore = true;
    bool m_searchWaiting = false;
    QString m_search;
};
