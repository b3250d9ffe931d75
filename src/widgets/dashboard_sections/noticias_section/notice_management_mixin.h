#pragma once

#include "models/noticias_model.h"

#include <QCoroTask>

class UserProfileProvider;

class AppAlertDialog;
class QWidget;

// The management actions of a notice card, for a page that shows notices in
// a NoticeListView: edit (the notice editor, then a reload when it saved),
// archive and permanent delete (each after a confirmation, with a green or
// red snack bar for 4 s and a reload on success). A host takes it in as a
// second base and hands the three show… calls to its list:
//
//     class Board : public QWidget, public NoticeManagementMixin {
//         QWidget *noticeHost() override { return this; }
//         void refreshNotices() override { m_board->resetAndFetch(); }
//     };
//     ..., [this](const Notice &n) { showArchiveConfirmationDialog(n); }, ...
//
// Each call runs to its end even when the host closes meanwhile; after a
// wait it touches the host (a success message, the reload) only while the
// host is still shown. A failure is still reported in the window the host
// was in.
class NoticeManagementMixin {
public:
    virtual ~NoticeManagementMixin() = default;

    QCoro::Task<> showEditNoticeDialog(Notice notice);
    QCoro::Task<> showArchiveConfirmationDialog(Notice notice);
    QCoro::Task<> archiveNotice(Notice notice);
    QCoro::Task<> showDeleteConfirmationDialog(Notice notice);
    QCoro::Task<> deleteNotice(Notice notice);

    // "Confirmar Exclusão Permanente" for the notice, answered "Cancelar" or
    // a red "Excluir".
    static AppAlertDialog *deleteConfirmation(const Notice &notice, QWidget *parent);

protected:
    // The host's widget: the parent of the dialogs and the place of the
    // snack bars. It outlives this object's use: a host is its own widget.
    virtual QWidget *noticeHost() = 0;
    // Loads the host's notices again after a change.
    virtual void refreshNotices() = 0;
    // Who is signed in, for the notice editor.
    virtual UserProfileProvider *noticeProfiles() = 0;

private:
    QCoro::Task<> change(Notice notice, bool remove);
};
