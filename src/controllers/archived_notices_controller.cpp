/*
 * Keeps one page of archived notices, with search and paging that end in fetchPage(). Each fetch
 * takes a new m_generation, so an older one still under way can neither write its result nor
 * report its end. Unarchiving and deletion share change(), which removes the notice from the held
 * page after success without fetching again.
 */
#include "controllers/archived_notices_controller.h"

#include "platform/debouncer.h"
#include "providers/user_profile_provider.h"
#include "services/errors.h"
#include "services/noticias_service.h"

ArchivedNoticesController::ArchivedNoticesController(UserProfileProvider *profiles, QObject *parent)
    : QObject(parent), m_profiles(profiles),
      m_debouncer(new Debouncer(std::chrono::milliseconds(quietMs), this))
{
    connect(m_debouncer, &Debouncer::settled, this, [this] { resetAndFetch(); });
}

bool ArchivedNoticesController::canManage() const { return m_profiles && m_profiles->canPostNotice(); }

void ArchivedNoticesController::refresh() { fetchPage(m_page); }

void ArchivedNoticesController::previousPage()
{
    if (canGoBack())
        fetchPage(m_page - 1);
}

void ArchivedNoticesController::nextPage()
{
    if (canGoForward())
        fetchPage(m_page + 1);
}

void ArchivedNoticesController::setSearchText(const QString &text)
{
    if (text == m_search)
        return;
    // The text is stored at once, while the fetch waits until the debouncer settles.
    m_search = text;
    m_debouncer->push(text);
}

void ArchivedNoticesController::resetAndFetch()
{
    m_page = 1;
    m_notices.clear();
    m_hasMore = true;
    fetchPage(1);
}

QCoro::Task<> ArchivedNoticesController::fetchPage(int page)
{
    QPointer<ArchivedNoticesController> self(this);
    // If page 2 is asked for while page 1 is under way, page 1 holds generation 1, the member is
    // 2, and the late answer is dropped.
    const int generation = ++m_generation;
    m_loading = true;
    Q_EMIT changed();
    QString failure;
    try {
        QList<Notice> notices = co_await NoticeService::fetchArchivedNotices(page, m_search);
        if (!self || generation != m_generation)
            co_return;
        // A full page is taken to mean that more may follow, so a last page that is exactly full
        // still leaves this true.
        m_hasMore = notices.size() == pageSize;
        m_notices = std::move(notices);
        // The page number moves after success, so refresh() after a failed page change loads the
        // page still shown.
        m_page = page;
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    if (!self || generation != m_generation)
        co_return;
    m_loading = false;
    Q_EMIT changed();
    if (failure.isEmpty())
        Q_EMIT pageArrived();
    else
        Q_EMIT loadFailed(QStringLiteral("Erro ao buscar notícias: ") + failure);
}

void ArchivedNoticesController::unarchive(const Notice &notice) { change(notice, false); }

void ArchivedNoticesController::deleteNotice(const Notice &notice) { change(notice, true); }

// The notice is taken by value because the coroutine outlives the caller's reference.
QCoro::Task<> ArchivedNoticesController::change(Notice notice, bool remove)
{
    QPointer<ArchivedNoticesController> self(this);
    QString failure;
    try {
        if (remove)
            co_await NoticeService::deleteNotice(notice.id);
        else
            co_await NoticeService::unarchiveNotice(notice.id);
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    if (!self)
        co_return;
    if (!failure.isEmpty()) {
        Q_EMIT feedback({(remove ? QStringLiteral("Falha ao excluir: ") : QStringLiteral("Falha ao desarquivar: ")) + failure,
                         Feedback::Error});
        co_return;
    }
    dropNotice(notice.id);
    Q_EMIT feedback({remove ? QStringLiteral("Notícia excluída permanentemente!")
                            : QStringLiteral("Notícia desarquivada com sucesso!"),
                     Feedback::Success});
}

void ArchivedNoticesController::dropNotice(int id)
{
    m_notices.removeIf([id](const Notice &n) { return n.id == id; });
    Q_EMIT changed();
}
