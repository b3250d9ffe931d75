/*
 * Keeps the notice board's page, filters and expanded row, and goes back to page 1 when a filter
 * changes or a pin succeeds. start() loads the tags and only then the first page. Typed search
 * text waits in the debouncer, whereas a tag choice fetches at once. Page fetches share a
 * generation counter, so an overtaken one changes nothing.
 */
#include "controllers/notice_board_controller.h"

#include "platform/debouncer.h"
#include "providers/user_profile_provider.h"
#include "services/errors.h"
#include "services/noticias_service.h"

NoticeBoardController::NoticeBoardController(UserProfileProvider *profiles, QObject *parent)
    : QObject(parent), m_profiles(profiles), m_debouncer(new Debouncer(std::chrono::milliseconds(quietMs), this))
{
    // The load reads the search text itself; the value let through is not used.
    connect(m_debouncer, &Debouncer::settled, this, [this] { resetAndFetch(); });
}

QStringList NoticeBoardController::tagNames() const
{
    QStringList names;
    for (const auto &tag : m_tags)
        names.append(tag.value(QStringLiteral("tag")));
    return names;
}

bool NoticeBoardController::canManage() const { return m_profiles && m_profiles->canPostNotice(); }

void NoticeBoardController::start() { loadTags(); }

QCoro::Task<> NoticeBoardController::loadTags()
{
    QPointer<NoticeBoardController> self(this);
    std::optional<QList<QMap<QString, QString>>> tags;
    try {
        tags = co_await NoticeService::fetchNoticeTags();
    } catch (const std::exception &) {
        // Without tags the filter offers "Todas as Tags" alone.
    }
    if (!self)
        co_return;
    if (tags)
        m_tags = std::move(*tags);
    // Runs whether or not the tags arrived, so a failed tag request doesn't hold back the notices.
    resetAndFetch();
}

void NoticeBoardController::resetAndFetch()
{
    m_notices.clear();
    m_pageCounter = 1;
    m_expanded.reset();
    fetchPage(1);
}

void NoticeBoardController::previousPage()
{
    if (canGoBack())
        fetchPage(currentPage() - 1);
}

void NoticeBoardController::nextPage()
{
    if (canGoForward())
        fetchPage(currentPage() + 1);
}

void NoticeBoardController::setSearchText(const QString &text)
{
    // Text equal to the current search pushes nothing to the debouncer and so causes no new fetch.
    if (text == m_search)
        return;
    m_search = text;
    m_debouncer->push(text);
}

void NoticeBoardController::selectTag(const std::optional<QString> &tag)
{
    m_tag = tag;
    resetAndFetch();
}

void NoticeBoardController::toggleExpanded(int index)
{
    // One row at most is expanded: with row 2 open, toggling 2 closes it and toggling 5 opens 5 in
    // its place.
    m_expanded = m_expanded == index ? std::nullopt : std::optional<int>(index);
    Q_EMIT changed();
}

QCoro::Task<> NoticeBoardController::fetchPage(int page)
{
    QPointer<NoticeBoardController> self(this);
    const int generation = ++m_generation;
    m_loading = true;
    Q_EMIT changed();
    // The copies live in the coroutine frame, so this request's filters stay fixed even if the
    // user types during the await.
    const QString search = m_search;
    const std::optional<QString> tag = m_tag;
    QString failure;
    try {
        NoticePage reply = co_await NoticeService::fetchNotices(page, 10, search, tag);
        // Checked before any member is written, so a malformed count leaves the notices and the
        // page numbers as they were.
        if (!reply.total_pages.is_number_integer())
            throw DecodingError(QStringLiteral("total_pages: não é um número inteiro"));
        const int total = reply.total_pages.get<int>();
        if (!self || generation != m_generation)
            co_return;
        m_notices = std::move(reply.notices);
        // The counter stands one past the loaded page: page 3 leaves 4. resetAndFetch() sets it to
        // 1, meaning no page is loaded yet.
        m_pageCounter = page + 1;
        m_totalPages = total;
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    // An overtaken fetch stops here without a message, even if it failed, and leaves m_loading
    // raised for the newer fetch to lower.
    if (!self || generation != m_generation)
        co_return;
    m_loading = false;
    Q_EMIT changed();
    if (!failure.isEmpty())
        Q_EMIT feedback({QStringLiteral("Erro ao carregar notícias: ") + failure, Feedback::Error});
}

void NoticeBoardController::togglePin(const Notice &notice) { sendPin(notice); }

QCoro::Task<> NoticeBoardController::sendPin(Notice notice)
{
    QPointer<NoticeBoardController> self(this);
    // The request asks for the opposite of the notice as it was passed in: a pinned one sends
    // false and reports "desafixada".
    const bool pin = !notice.is_pinned;
    QString failure;
    try {
        co_await NoticeService::pinNotice(notice.id, pin);
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    if (!self)
        co_return;
    if (!failure.isEmpty()) {
        Q_EMIT feedback({QStringLiteral("Erro ao fixar notícia: ") + failure, Feedback::Error});
        co_return;
    }
    Q_EMIT feedback({QStringLiteral("Notícia %1 com sucesso!").arg(pin ? QStringLiteral("fixada") : QStringLiteral("desafixada")),
                     Feedback::Success});
    // A pin made on page 3 brings the board back to page 1 with no row expanded.
    resetAndFetch();
}
