#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "models/notices/noticias_model.h"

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
// and the cards as they were. A load started while another runs supersedes
// it: the older reply is dropped.
//
//     auto *board = new NoticeBoardController(profiles, this);
//     connect(board, &NoticeBoardController::changed, this, &Board::redraw);
//     connect(board, &NoticeBoardController::feedback, this, [this](const Feedback &f) { SnackBar::show(this, f); });
//     board->start();
//
// A page of one tag (the HR page's "Comunicados do RH") is the same board
// with Options::rhNotices(): seven to a page, always the tag "RH", no tag
// list and no search, and a pager that turns at once (see Options).
class NoticeBoardController : public QObject {
    Q_OBJECT
public:
    static constexpr int quietMs = 500;

    struct Options {
        int pageSize = 10;
        // Every page asks for this tag; the board then loads no tag list
        // and has no search.
        std::optional<QString> fixedTag;
        // Precedes the reason of a failed page load.
        QString failurePrefix = QStringLiteral("Erro ao carregar notícias: ");
        // False (the news board): a page turn keeps the cards under the
        // spinner until the new page arrives, which only then becomes the
        // page shown; a refresh goes back to page 1 and folds the open card;
        // a failed load is a red feedback and the page shown stays.
        // True (the HR page): a page turn makes that page the current one at
        // once and empties the list until it arrives; a refresh reloads the
        // current page the same way and keeps the open card; a failed load
        // is kept as message() (shown in place of the list, the pager left
        // on that page) instead of a feedback.
        bool turnsAtOnce = false;
    };
    // The HR page's notices.
    static Options rhNotices();

    explicit NoticeBoardController(UserProfileProvider *profiles, QObject *parent = nullptr);
    NoticeBoardController(UserProfileProvider *profiles, Options options, QObject *parent = nullptr);

    const Options &options() const { return m_options; }

    const QList<Notice> &notices() const { return m_page.value().notices; }
    // The tags as the backend lists them (each map's "tag" names it).
    const QList<QMap<QString, QString>> &tags() const { return m_tags.value(); }
    QStringList tagNames() const;
    const std::optional<QString> &selectedTag() const { return m_tag; }
    const QString &searchText() const { return m_search; }
    bool isLoading() const { return m_page.isLoading(); }
    // The page shown (0 before the first page arrived; with turnsAtOnce the
    // page asked for last, 1 at first) and the total.
    int currentPage() const { return m_pageCounter - 1; }
    int totalPages() const { return m_page.value().total; }
    // Nothing to turn while a load runs, except with turnsAtOnce (each turn
    // starts its load, and the last one asked for is shown).
    bool canGoBack() const { return (m_options.turnsAtOnce || !isLoading()) && currentPage() >= 2; }
    bool canGoForward() const { return (m_options.turnsAtOnce || !isLoading()) && currentPage() < totalPages(); }
    // With turnsAtOnce: the failure of the last load ("<failurePrefix><erro>"),
    // until the next load starts; empty otherwise.
    QString message() const;
    std::optional<int> expandedIndex() const { return m_expanded; }
    // Pin, edit, archive, delete and the archive page.
    bool canManage() const;

    // The tags (a failure leaves none), then page 1; with a fixed tag,
    // page 1 at once.
    void start();
    // Page 1 again with the search and tag kept; the list empties first.
    void resetAndFetch();
    // What follows an edit, an archive, a delete or a pin: the news board
    // goes back to page 1 (resetAndFetch), the HR page reloads its current
    // page (turnsAtOnce).
    void refresh();
    void previousPage();
    void nextPage();
    // The text typed; page 1 for it once typing has stopped for 500 ms.
    void setSearchText(const QString &text);
    // None for all tags; page 1 at once, the search kept.
    void selectTag(const std::optional<QString> &tag);
    // That card shown whole, or folded again when it was the one.
    void toggleExpanded(int index);
    // Pins an unpinned notice and unpins a pinned one, then refresh().
    void togglePin(const Notice &notice);
    // Archives the notice: a green message and refresh(), or a red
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
    // A page of the board with its total read as a whole number.
    struct Page {
        QList<Notice> notices;
        int total = 1;
    };
    static QCoro::Task<Page> readPage(int page, int limit, QString search, std::optional<QString> tag);

    QCoro::Task<> loadTags();
    QCoro::Task<> fetchPage(int page);
    // turnsAtOnce: `page` becomes the current one, the list empties, then
    // it loads.
    void turnTo(int page);
    QCoro::Task<> sendPin(Notice notice);
    QCoro::Task<> change(Notice notice, bool remove);

    QPointer<UserProfileProvider> m_profiles;
    Options m_options;
    Debouncer *m_debouncer;
    // The cards shown and the total. A failed load leaves both as they were
    // (the cards are emptied by hand before a load that starts afresh).
    Loadable<Page> m_page{Load::State::Loading, Load::OnFailure::Keep};
    // A failed load leaves the tags as they were (none at first).
    Loadable<QList<QMap<QString, QString>>> m_tags{Load::State::Idle, Load::OnFailure::Keep};
    std::optional<QString> m_tag;
    QString m_search;
    // The next page to load: one more than the page shown.
    int m_pageCounter = 1;
    std::optional<int> m_expanded;
};
