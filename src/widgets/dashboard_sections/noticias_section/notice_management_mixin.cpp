/*
 * Runs the edit, archive and permanent delete steps for one notice as coroutines. The two
 * confirmation methods ask first and pass the notice on to archiveNotice() or deleteNotice(),
 * which both end in change(), where the service call, the error report and the reload sit. Each
 * coroutine takes the notice by value and holds the host in a QPointer, since the caller's notice
 * or the host could be gone once a wait is over.
 */
#include "widgets/dashboard_sections/noticias_section/notice_management_mixin.h"

#include "widgets/common/dialog_runner.h"
#include "widgets/common/navigator.h"
#include "widgets/common/snack_bar.h"
#include "services/errors.h"
#include "services/noticias_service.h"
#include "widgets/add_notice_dialog.h"
#include "widgets/common/alert_dialog.h"

#include <QPointer>

namespace {

const QColor kArchiveOrange(0xEF, 0x6C, 0x00);
const QColor kDeleteRed(0xF4, 0x43, 0x36);

QString quoted(const QString &title) { return QLatin1Char('"') + title + QLatin1Char('"'); }

} // namespace

AppAlertDialog *NoticeManagementMixin::deleteConfirmation(const Notice &notice, QWidget *parent)
{
    return AppAlertDialog::confirmation(
        QStringLiteral("Confirmar Exclusão Permanente"),
        QStringLiteral("Tem certeza que deseja EXCLUIR PERMANENTEMENTE a notícia %1?\n\nEsta ação não pode ser desfeita.")
            .arg(quoted(notice.title)),
        QStringLiteral("Excluir"), kDeleteRed, parent);
}

QCoro::Task<> NoticeManagementMixin::showEditNoticeDialog(Notice notice)
{
    QPointer<QWidget> host(noticeHost());
    auto *dialog = new AddNoticeDialog(noticeProfiles(), notice, std::nullopt, host);
    // Watches the dialog across the wait, as it may already be deleted when the coroutine resumes;
    // a null editor counts as nothing saved.
    QPointer<AddNoticeDialog> editor(dialog);
    co_await DialogRunner::run(dialog);
    // The dialog is deleted on the next turn of the event loop: its result
    // is still there.
    const bool saved = editor && editor->savedNotice().has_value();
    if (saved && Navigator::isMounted(host))
        refreshNotices();
}

QCoro::Task<> NoticeManagementMixin::showArchiveConfirmationDialog(Notice notice)
{
    QPointer<QWidget> host(noticeHost());
    auto *dialog = AppAlertDialog::confirmation(
        QStringLiteral("Confirmar Arquivamento"),
        QStringLiteral("Tem certeza que deseja arquivar a notícia %1?").arg(quoted(notice.title)),
        QStringLiteral("Arquivar"), kArchiveOrange, host);
    const int answer = co_await DialogRunner::run(dialog, true);
    // The host must still exist, shown or not, because archiveNotice() is a call on this object;
    // with an answer other than Accepted the notice is left as it was.
    if (answer == QDialog::Accepted && host)
        co_await archiveNotice(std::move(notice));
}

QCoro::Task<> NoticeManagementMixin::showDeleteConfirmationDialog(Notice notice)
{
    QPointer<QWidget> host(noticeHost());
    const int answer = co_await DialogRunner::run(deleteConfirmation(notice, host), true);
    if (answer == QDialog::Accepted && host)
        co_await deleteNotice(std::move(notice));
}

QCoro::Task<> NoticeManagementMixin::archiveNotice(Notice notice) { return change(std::move(notice), false); }

QCoro::Task<> NoticeManagementMixin::deleteNotice(Notice notice) { return change(std::move(notice), true); }

// With remove true the notice is deleted, otherwise archived. A std::exception from the service
// becomes text in failure, and that text decides between the two endings: an error message without
// a reload, or a success message followed by one.
QCoro::Task<> NoticeManagementMixin::change(Notice notice, bool remove)
{
    QPointer<QWidget> host(noticeHost());
    // Taken first, so that a failure is still reported once the host has gone.
    QPointer<QWidget> window(host ? host->window() : nullptr);
    QString failure;
    try {
        if (remove)
            co_await NoticeService::deleteNotice(notice.id);
        else
            co_await NoticeService::archiveNotice(notice.id);
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    if (!failure.isEmpty()) {
        if (window)
            SnackBar::show(window, (remove ? QStringLiteral("Erro ao excluir: ") : QStringLiteral("Erro ao arquivar: ")) + failure,
                           SnackBar::Kind::Error);
        co_return;
    }
    if (!Navigator::isMounted(host))
        co_return;
    // Both values go into one arg() call, which fills the markers in a single pass, so a title
    // that itself contains %2 is shown as written.
    SnackBar::show(host, QStringLiteral("Notícia %1 %2 com sucesso.")
                             .arg(quoted(notice.title), remove ? QStringLiteral("excluída") : QStringLiteral("arquivada")),
                   SnackBar::Kind::Success);
    refreshNotices();
}
