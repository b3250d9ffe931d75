/*
 * Loads one notice at a time in a coroutine, with m_busy as the gate that open() checks and
 * fetch() sets and clears.
 */
#include "controllers/home/linked_notice_opener.h"

#include "controllers/load.h"
#include "services/notices/noticias_service.h"

void LinkedNoticeOpener::open(int noticeId)
{
    if (m_busy)
        return;
    fetch(noticeId);
}

QCoro::Task<> LinkedNoticeOpener::fetch(int noticeId)
{
    m_busy = true;
    Q_EMIT started();
    auto fetching = Load::run(this, NoticeService::fetchNoticeById(noticeId));
    const auto outcome = co_await std::move(fetching);
    if (!outcome)
        co_return;
    // Cleared before the signals, so a slot connected to either of them can call open() again at
    // once.
    m_busy = false;
    if (outcome->failed())
        Q_EMIT feedback({QStringLiteral("Erro ao carregar notícia: ") + outcome->error, Feedback::Plain});
    else
        Q_EMIT opened(*outcome->value);
}
