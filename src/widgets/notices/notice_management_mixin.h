#pragma once

#include "models/notices/noticias_model.h"

class NoticeBoardController;
class UserProfileProvider;

class AppAlertDialog;
class QWidget;

// The management questions of a notice card, for a page that shows its
// board's notices in a NoticeListView: edit (the notice editor, then the
// board's refresh when it saved), archive and permanent delete (each after a
// confirmation). The answer goes to the host's NoticeBoardController, which
// writes and reports: the host shows its feedback (the green or red snack
// bar) and redraws from its state (the reload after a success).
//
//     class Board : public QWidget, public NoticeManagementMixin {
//         QWidget *noticeHost() override { return this; }
//         NoticeBoardController *noticeBoard() override { return m_board; }
//         UserProfileProvider *noticeProfiles() override { return m_profiles; }
//     };
//     actions.onArchive = [this](const Notice &n) { showArchiveConfirmationDialog(n); };
//
// An answer given after the host has left its navigator is dropped.
class NoticeManagementMixin {
public:
    virtual ~NoticeManagementMixin() = default;

    void showEditNoticeDialog(const Notice &notice);
    void showArchiveConfirmationDialog(const Notice &notice);
    void showDeleteConfirmationDialog(const Notice &notice);

    // "Confirmar Exclusão Permanente" for the notice, answered "Cancelar" or
    // a red "Excluir".
    static AppAlertDialog *deleteConfirmation(const Notice &notice, QWidget *parent);

protected:
    // The host's widget: the parent of the dialogs.
    virtual QWidget *noticeHost() = 0;
    // The host's board, a child of the host: it archives, deletes and loads.
    virtual NoticeBoardController *noticeBoard() = 0;
    // Who is signed in, for the notice editor.
    virtual UserProfileProvider *noticeProfiles() = 0;
};
