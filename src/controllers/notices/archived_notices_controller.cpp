/*
 * Keeps the archived page in step with the backend: each list request runs through one coroutine
 * that announces the load, waits, and takes over the page number it asked for only on success.
 * Typed text reaches it through the debouncer, page turns and refreshes directly. Unarchiving and
 * deleting share a second coroutine, which edits the shown list by id instead of loading it again.
 */
#include "controllers/notices/archived_notices_controller.h"

#include "controllers/write.h"
#include "platform/debouncer.h"
#include "providers/user_profile_provider.h"
#include "services/notices/noticias_service.h"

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
    m_search = text;
    // m_search already holds the new text here; the push only delays the reload.
    m_debouncer->push(text);
}

void ArchivedNoticesController::resetAndFetch()
{
    m_page = 1;
    m_notices.value().clear();
    m_hasMore = true;
    fetchPage(1);
}

QCoro::Task<> ArchivedNoticesController::fetchPage(int page)
{
    m_notices.begin();
    Q_EMIT changed();
    auto loading = m_notices.load(this, NoticeService::fetchArchivedNotices(page, m_search));
    if (!co_await std::move(loading))
        co_return;
    if (m_notices.isLoaded()) {
        // No total is read, so a full page is taken to mean more: 10 notices offer a next page, 9
        // do not. With exactly 20 archived, page 2 still offers page 3, which arrives empty and
        // ends the pager.
        m_hasMore = notices().size() == pageSize;
        m_page = page;
    }
    Q_EMIT changed();
    if (m_notices.hasFailed())
        Q_EMIT feedback({QStringLiteral("Erro ao buscar notícias: ") + m_notices.error(), Feedback::Plain});
    else
        Q_EMIT pageArrived();
}

void ArchivedNoticesController::unarchive(const Notice &notice) { change(notice, false); }

void ArchivedNoticesController::deleteNotice(const Notice &notice) { change(notice, true); }

// Takes the notice by value: the caller's reference need not outlive the wait, and the id is read
// again after it.
QCoro::Task<> ArchivedNoticesController::change(Notice notice, bool remove)
{
    auto task = remove ? NoticeService::deleteNotice(notice.id) : NoticeService::unarchiveNotice(notice.id);
    auto sending = Load::write(
        this, std::move(task),
        {.failure = remove ? QStringLiteral("Falha ao excluir: ") : QStringLiteral("Falha ao desarquivar: ")});
    if (!co_await std::move(sending))
        co_return;
    dropNotice(notice.id);
    Q_EMIT feedback({remove ? QStringLiteral("Notícia excluída permanentemente!")
                            : QStringLiteral("Notícia desarquivada com sucesso!"),
                     Feedback::Success});
}

void ArchivedNoticesController::dropNotice(int id)
{
    m_notices.value().removeIf([id](const Notice &n) { return n.id == id; });
    Q_EMIT changed();
}
