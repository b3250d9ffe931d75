#pragma once

#include "controllers/feedback.h"
#include "controllers/load.h"
#include "models/noticias_model.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class Debouncer;
class UserProfileProvider;

// The news board's state and rules: one page of ten notices in the
// backend's order, a title search (sent after 500 ms of quiet), a tag filter,
// the pager, the one card shown whole, and the board's writes: the pin
// toggle, archiving and permanent deletion (the screen asks first).
//
// Each page load carries the page it asks for; only its arrival makes that
// page the one shown and sets the total, so a failed load leaves the pager
// as it was. A load started while another runs supersedes it: the older
// reply is dropped.
//
//     auto *board = new NoticeBoardController(profiles, this);
//     connect(board, &NoticeBoardController::changed, this, &Board::redraw);
//     connect(board, &NoticeBoardController::feedback, this, [this](const Feedback &f) { SnackBar::show(this, f); });
//     board->start();
class NoticeBoardController : public QObject {
    Q_OBJECT
public:
    static constexpr int quietMs = 500;

    explicit NoticeBoardController(UserProfileProvider *profiles, QObject *parent = nullptr);

    const QList<Notice> &notices() const { return m_notices; }
    // The tags as the backend lists them (each map's "tag" names it).
    const QList<QMap<QString, QString>> &tags() const { return m_tags; }
    QStringList tagNames() const;
    const std::optional<QString> &selectedTag() const { return m_tag; }
    const QString &searchText() const { return m_search; }
    bool isLoading() const { return m_loading; }
    // The page shown (0 before the first page arrived) and the total.
    int currentPage() const { return m_pageCounter - 1; }
    int totalPages() const { return m_totalPages; }
    bool canGoBack() const { return !m_loading && currentPage() >= 2; }
    bool canGoForward() const { return !m_loading && currentPage() < m_totalPages; }
    std::optional<int> expandedIndex() const { return m_expanded; }
    // Pin, edit, archive, delete and the archive page.
    bool canManage() const;

    // The tags (a failure leaves none), then page 1.
    void start();
    // Page 1 again with the search and tag kept; the list empties first.
    void resetAndFetch();
    void previousPage();
    void nextPage();
    // The text typed; page 1 for it once typing has stopped for 500 ms.
    void setSearchText(const QString &text);
    // None for all tags; page 1 at once, the search kept.
    void selectTag(const std::optional<QString> &tag);
    // That card shown whole, or folded again when it was the one.
    void toggleExpanded(int index);
    // Pins an unpinned notice and unpins a pinned one, then page 1 again.
    void togglePin(const Notice &notice);
    // Archives the notice: a green message and page 1 again, or a red
    // "Erro ao arquivar: <erro>" with the page left as it is.
    void archive(const Notice &notice);
    // The same for a permanent deletion ("Erro ao excluir: <erro>").
    void deleteNotice(const Notice &notice);

Q_SIGNALS:
    // Anything the board draws changed.
    void changed();
    void feedback(const Feedback &message);
    // A page arrived (after changed()): the board shows it from its first card.
    void pageArrived();

private:
    QCoro::Task<> loadTags();
    QCoro::Task<> fetchPage(int page);
    QCoro::Task<> sendPin(Notice notice);
    QCoro::Task<> change(Notice notice, bool remove);

    QPointer<UserProfileProvider> m_profiles;
    Debouncer *m_debouncer;
    QList<Notice> m_notices;
    QList<QMap<QString, QString>> m_tags;
    std::optional<QString> m_tag;
    QString m_search;
    bool m_loading = true;
    // The next page to load: one more than the page shown.
    int m_pageCounter = 1;
    int m_totalPages = 1;
    std::optional<int> m_expanded;
    Load::Generations m_loads;
};
