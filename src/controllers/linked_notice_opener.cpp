/*
 * Turns a notice id into one fetch that ends in a signal, raising the busy flag before the await
 * so that a second open() returns at once.
 */
#include "controllers/linked_notice_opener.h"

#include "services/errors.h"
#include "services/noticias_service.h"

#include <QPointer>

void LinkedNoticeOpener::open(int noticeId)
{
    if (m_busy)
        return;
    fetch(noticeId);
}

QCoro::Task<> LinkedNoticeOpener::fetch(int noticeId)
{
    QPointer<LinkedNoticeOpener> self(this);
    m_busy = true;
    Q_EMIT started();
    std::optional<Notice> notice;
    QString error;
    try {
        notice = co_await NoticeService::fetchNoticeById(noticeId);
    } catch (const std::exception &e) {
        error = errorText(e);
    }
    // The opener may be destroyed during the await, so no member is touched before this test.
    if (!self)
        co_return;
    m_busy = false;
    if (notice)
        Q_EMIT opened(*notice);
    else
        Q_EMIT failed(QStringLiteral("Erro ao carregar notícia: ") + error);
}
