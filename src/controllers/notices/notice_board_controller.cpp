/*
 * Drives a paged notice list in two manners chosen by the options: one turns the pager when a page
 * arrives, the other before it is asked for. Searches, tag choices, page turns and finished writes
 * all end in one fetching coroutine, which reads the tag, search text and page size as they stand
 * when it starts. The page shown is held as a counter one higher, so both manners share the same
 * pager arithmetic. Writes reload through refresh(), which picks the manner's own way back.
 */
#include "controllers/notices/notice_board_controller.h"

#include "controllers/write.h"
#include "platform/debouncer.h"
#include "providers/user_profile_provider.h"
#include "services/notices/noticias_service.h"
#include "utils/errors.h"

NoticeBoardController::Options NoticeBoardController::rhNotices()
{
    Options options;
    options.pageSize = 7;
    options.fixedTag = QStringLiteral("RH");
    options.failurePrefix = QStringLiteral("Erro ao carregar comunicados do RH: ");
    options.turnsAtOnce = true;
    return options;
}

NoticeBoardController::NoticeBoardController(UserProfileProvider *profiles, QObject *parent)
    : NoticeBoardController(profiles, Options(), parent)
{
}

// The options are moved into the member, so the body must read m_options and not the parameter.
NoticeBoardController::NoticeBoardController(UserProfileProvider *profiles, Options options, QObject *parent)
    : QObject(parent), m_profiles(profiles), m_options(std::move(options)),
      m_debouncer(new Debouncer(std::chrono::milliseconds(quietMs), this))
{
    // A pager that turns at once is on page 1 before anything arrived.
    if (m_options.turnsAtOnce)
        m_pageCounter = 2;
    // The load reads the search text itself; the value let through is not used.
    connect(m_debouncer, &Debouncer::settled, this, [this] { resetAndFetch(); });
}

// Static and with its texts taken by value, so the suspended read depends neither on the
// controller nor on the caller's strings.
QCoro::Task<NoticeBoardController::Page> NoticeBoardController::readPage(int page, int limit, QString search,
                                                                         std::optional<QString> tag)
{
    NoticePage reply = co_await NoticeService::fetchNotices(page, limit, search, tag);
    // The total is checked before any page is built: 3 passes, while "3", 3.0 and null throw. The
    // exception leaves through the task, so fetchPage's load receives a failure instead of a page
    // with an unusable total.
    if (!reply.total_pages.is_number_integer())
        throw DecodingError(QStringLiteral("total_pages: não é um número inteiro"));
    Page read;
    read.notices = std::move(reply.notices);
    read.total = reply.total_pages.get<int>();
    co_return read;
}

QStringList NoticeBoardController::tagNames() const
{
    QStringList names;
    for (const auto &tag : tags())
        names.append(tag.value(QStringLiteral("tag")));
    return names;
}

bool NoticeBoardController::canManage() const { return m_profiles && m_profiles->canPostNotice(); }

QString NoticeBoardController::message() const
{
    if (!m_options.turnsAtOnce || !m_page.hasFailed())
        return {};
    return m_options.failurePrefix + m_page.error();
}

void NoticeBoardController::start()
{
    if (m_options.fixedTag)
        resetAndFetch();
    else
        loadTags();
}

QCoro::Task<> NoticeBoardController::loadTags()
{
    // No changed() is sent for the tags themselves; the one at the start of fetchPage(1) lets the
    // screen pick them up.
    m_tags.begin();
    auto loading = m_tags.load(this, NoticeService::fetchNoticeTags());
    if (!co_await std::move(loading))
        co_return;
    // Without tags the filter offers "Todas as Tags" alone: nothing is said.
    resetAndFetch();
}

void NoticeBoardController::resetAndFetch()
{
    // The open card is remembered by its index, not its id, so it is folded before other notices
    // take its place.
    m_expanded.reset();
    if (m_options.turnsAtOnce) {
        turnTo(1);
        return;
    }
    m_page.value().notices.clear();
    // currentPage() is now 0 until page 1 arrives. Should that load fail it stays 0, and with a
    // total of 1 canGoForward() finds 0 < 1, so nextPage() asks for page 1 again.
    m_pageCounter = 1;
    fetchPage(1);
}

void NoticeBoardController::refresh()
{
    if (m_options.turnsAtOnce)
        turnTo(currentPage());
    else
        resetAndFetch();
}

// The counter moves before the load, so quick turns add up: from page 3 two calls of nextPage()
// ask for 4 and then 5, not 4 twice. Only the notices are cleared; the total must stay, as
// canGoForward() compares with it.
void NoticeBoardController::turnTo(int page)
{
    m_pageCounter = page + 1;
    m_page.value().notices.clear();
    fetchPage(page);
}

void NoticeBoardController::previousPage()
{
    if (!canGoBack())
        return;
    if (m_options.turnsAtOnce)
        turnTo(currentPage() - 1);
    else
        fetchPage(currentPage() - 1);
}

void NoticeBoardController::nextPage()
{
    if (!canGoForward())
        return;
    if (m_options.turnsAtOnce)
        turnTo(currentPage() + 1);
    else
        fetchPage(currentPage() + 1);
}

void NoticeBoardController::setSearchText(const QString &text)
{
    // A board of one tag has no search.
    if (m_options.fixedTag || text == m_search)
        return;
    m_search = text;
    m_debouncer->push(text);
}

void NoticeBoardController::selectTag(const std::optional<QString> &tag)
{
    if (m_options.fixedTag)
        return;
    // The tag is not compared with the one chosen before, so choosing the same tag again reloads
    // page 1.
    m_tag = tag;
    resetAndFetch();
}

void NoticeBoardController::toggleExpanded(int index)
{
    // An empty optional equals no index. With card 2 open, index 2 folds it and index 5 opens card
    // 5 instead.
    m_expanded = m_expanded == index ? std::nullopt : std::optional<int>(index);
    Q_EMIT changed();
}

QCoro::Task<> NoticeBoardController::fetchPage(int page)
{
    m_page.begin();
    Q_EMIT changed();
    const std::optional<QString> tag = m_options.fixedTag ? m_options.fixedTag : m_tag;
    auto task = readPage(page, m_options.pageSize, m_options.fixedTag ? QString() : m_search, tag);
    auto loading = m_page.load(this, std::move(task));
    if (!co_await std::move(loading))
        co_return;
    if (m_page.isLoaded())
        m_pageCounter = page + 1;
    // changed() goes out before pageArrived(), so the board has drawn the new cards when it is
    // told to show the first.
    Q_EMIT changed();
    if (m_page.hasFailed()) {
        if (!m_options.turnsAtOnce)
            Q_EMIT feedback({m_options.failurePrefix + m_page.error(), Feedback::Error});
    } else {
        Q_EMIT pageArrived();
    }
}

void NoticeBoardController::togglePin(const Notice &notice) { sendPin(notice); }

QCoro::Task<> NoticeBoardController::sendPin(Notice notice)
{
    // Fixed before the wait, so the request and its message agree: a pinned notice gives false and
    // "Notícia desafixada com sucesso!".
    const bool pin = !notice.is_pinned;
    auto task = NoticeService::pinNotice(notice.id, pin);
    auto sending = Load::write(
        this, std::move(task),
        {.failure = QStringLiteral("Erro ao fixar notícia: "),
         .success = QStringLiteral("Notícia %1 com sucesso!").arg(pin ? QStringLiteral("fixada") : QStringLiteral("desafixada"))});
    if (co_await std::move(sending))
        refresh();
}

void NoticeBoardController::archive(const Notice &notice) { change(notice, false); }

void NoticeBoardController::deleteNotice(const Notice &notice) { change(notice, true); }

QCoro::Task<> NoticeBoardController::change(Notice notice, bool remove)
{
    auto task = remove ? NoticeService::deleteNotice(notice.id) : NoticeService::archiveNotice(notice.id);
    // Both texts go into one arg() call, which fills the places in a single pass; with chained
    // calls a title containing "%2" would be filled in as well.
    auto sending = Load::write(this, std::move(task),
                               {.failure = remove ? QStringLiteral("Erro ao excluir: ") : QStringLiteral("Erro ao arquivar: "),
                                .success = QStringLiteral("Notícia \"%1\" %2 com sucesso.")
                                               .arg(notice.title, remove ? QStringLiteral("excluída")
                                                                         : QStringLiteral("arquivada"))});
    if (co_await std::move(sending))
        refresh();
}
