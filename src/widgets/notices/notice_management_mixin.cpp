/*
 * Asks the user about editing, archiving or permanently deleting a notice and passes the outcome
 * to the host's board. Each dialog method fetches host and board through the virtual getters, then
 * hands DialogRunner a callback, and only that callback acts on the board. The callbacks hold the
 * board weakly, so a board destroyed while the dialog is open turns the answer into a no-op.
 */
#include "widgets/notices/notice_management_mixin.h"

#include "controllers/notices/notice_board_controller.h"
#include "widgets/notices/add_notice_dialog.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/theme/theme.h"

#include <QPointer>

namespace {


QString quoted(const QString &title) { return QLatin1Char('"') + title + QLatin1Char('"'); }

} // namespace

AppAlertDialog *NoticeManagementMixin::deleteConfirmation(const Notice &notice, QWidget *parent)
{
    return AppAlertDialog::confirmation(
        QStringLiteral("Confirmar Exclusão Permanente"),
        QStringLiteral("Tem certeza que deseja EXCLUIR PERMANENTEMENTE a notícia %1?\n\nEsta ação não pode ser desfeita.")
            .arg(quoted(notice.title)),
        QStringLiteral("Excluir"), Theme::failure, parent);
}

void NoticeManagementMixin::showEditNoticeDialog(const Notice &notice)
{
    QWidget *host = noticeHost();
    QPointer<NoticeBoardController> board(noticeBoard());
    auto *dialog = new AddNoticeDialog(noticeProfiles(), notice, std::nullopt, host);
    QPointer<AddNoticeDialog> editor(dialog);
    // The dialog's result code is ignored: savedNotice() alone decides whether the board reloads,
    // so closing without a save costs no refresh.
    DialogRunner::open(dialog, host, [board, editor](int) {
        // The dialog is deleted on the next turn of the event loop: its
        // result is still there.
        if (board && editor && editor->savedNotice())
            board->refresh();
    });
}

void NoticeManagementMixin::showArchiveConfirmationDialog(const Notice &notice)
{
    QWidget *host = noticeHost();
    QPointer<NoticeBoardController> board(noticeBoard());
    auto *dialog = AppAlertDialog::confirmation(
        QStringLiteral("Confirmar Arquivamento"),
        QStringLiteral("Tem certeza que deseja arquivar a notícia %1?").arg(quoted(notice.title)),
        QStringLiteral("Arquivar"), Theme::orange800, host);
    // The notice is captured by value because the caller's reference may point into a list that is
    // replaced before the answer comes.
    DialogRunner::open(
        dialog, host,
        [board, notice](int answer) {
            if (answer == QDialog::Accepted && board)
                board->archive(notice);
        },
        true);
}

void NoticeManagementMixin::showDeleteConfirmationDialog(const Notice &notice)
{
    QWidget *host = noticeHost();
    QPointer<NoticeBoardController> board(noticeBoard());
    DialogRunner::open(
        deleteConfirmation(notice, host), host,
        [board, notice](int answer) {
            // Anything but Accepted leaves the notice untouched.
            if (answer == QDialog::Accepted && board)
                board->deleteNotice(notice);
        },
        true);
}
