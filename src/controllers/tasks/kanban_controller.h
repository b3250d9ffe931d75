#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "models/tasks/kanban_model.h"
#include "services/tasks/kanban_service.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The shared task board: the working list every column is drawn from, the
// people a task can be given to, and the board's changes.
//
// Every change except creation and editing is optimistic: the working list
// changes at once (changed()) and the backend is asked afterwards. A refusal
// undoes only what that change did, so changes that overlap never undo each
// other: a drop or an assignment puts back that task's place or assignee (as
// the backend last accepted it, once no other write of the same kind for
// that task is still under way), a deletion puts the task back where it
// stood, archiving puts back the tasks it took away. Refusals read "Ação
// falhou: <erro>"; successes of assignment, deletion and archiving have
// their green message.
//
//     auto *board = new KanbanController(this);
//     connect(board, &KanbanController::changed, this, &Screen::redraw);
//     connect(board, &KanbanController::feedback, this, [this](const Feedback &f) { SnackBar::show(this, f); });
//     board->load();
class KanbanController : public QObject {
    Q_OBJECT
public:
    using State = Load::State;

    // The MIME type of a card on its way to another column.
    static inline const QString dragMimeType = QStringLiteral("application/x-varena-kanban-task");
    // The columns of the board, in their order.
    static constexpr KanbanStatus columns[] = {KanbanStatus::todo, KanbanStatus::inProgress, KanbanStatus::done};

    explicit KanbanController(QObject *parent = nullptr);

    State state() const { return m_tasks.state(); }
    // The text form of the failed load's error.
    const QString &error() const { return m_tasks.error(); }
    const QList<KanbanTask> &tasks() const { return m_tasks.value(); }
    // The tasks of a column by order, smallest first (equal orders keep the
    // working list's order).
    QList<KanbanTask> column(KanbanStatus status) const;
    static QList<KanbanTask> column(const QList<KanbanTask> &tasks, KanbanStatus status);
    std::optional<KanbanTask> task(const QString &id) const;
    // Empty until loaded; a failed load leaves the list it had.
    const QList<AssignableUser> &users() const { return m_users.value(); }
    // Whether "Concluído" holds a card (its archive button).
    bool hasDoneTasks() const;

    // The order of a card dropped on a column: 1 more than the largest order
    // among the tasks already there, counting from 0.
    static int dropOrder(const QList<KanbanTask> &tasks, KanbanStatus status);
    // A column takes a card of another status only.
    static bool acceptsDrop(KanbanStatus column, KanbanStatus card) { return column != card; }
    // The payload of a dragged card ({"id", "status"}) and its reading; a
    // payload that is not one gives no value.
    static QByteArray encodeDrag(const KanbanTask &task);
    struct DragData {
        QString id;
        KanbanStatus status;
    };
    static std::optional<DragData> decodeDrag(const QByteArray &bytes);

    // The tasks and the users. A failed user list leaves it empty and is
    // reported as Warning feedback.
    void load();
    // The tasks again (the archive screen closed): Loading, then the board.
    void reloadTasks();
    // Moves the task to another column, at its end; only the status is sent.
    // A drop on the task's own column, or of a task no longer there, does
    // nothing.
    void dropTask(const QString &id, KanbanStatus status);
    // Gives the task to `user`, or to nobody.
    void assignTask(const QString &id, const std::optional<AssignableUser> &user);
    void deleteTask(const QString &id);
    // Takes every "done" task off the board; the backend archives them.
    void archiveCompletedTasks();
    // Appended to the working list once the backend made it; a failure
    // reports the error's text form.
    void createTask(const QString &title, const QString &description);
    // New title and description (and no assignee until the backend's reply
    // brings the stored task). A refusal restores that task alone with
    // "Falha ao atualizar a tarefa: <erro>".
    void updateTask(const QString &id, const QString &title, const QString &description);

Q_SIGNALS:
    // The state or the working list changed.
    void changed();
    void usersChanged();
    void feedback(const Feedback &message);

private:
    // What a task's drop changes, and what its assignment changes.
    struct Placement {
        KanbanStatus status = KanbanStatus::todo;
        int order = 0;
    };
    struct Assignee {
        std::optional<int> id;
        std::optional<QString> name;
    };
    // The writes of one kind under way for one task, and what the backend
    // last accepted of it.
    template<typename Value>
    struct Track {
        Value confirmed;
        int confirmedWrite = 0;
        int pending = 0;
        bool failed = false;
    };

    QCoro::Task<> fetchTasks();
    QCoro::Task<> fetchUsers();
    QCoro::Task<> sendPlacement(QString id, KanbanStatus status, int write, int epoch, Placement sent);
    QCoro::Task<> sendAssignee(QString id, std::optional<int> userId, std::optional<QString> name, int write,
                               int epoch);
    QCoro::Task<> sendDeletion(KanbanTask task, int index, int epoch);
    QCoro::Task<> sendArchive(QList<std::pair<int, KanbanTask>> removed, int epoch);
    QCoro::Task<> sendCreation(QString title, QString description);
    QCoro::Task<> sendUpdate(KanbanTask edited, KanbanTask kept, int epoch);

    int indexOf(const QString &id) const;
    void failed(const QString &error);
    // Puts back tasks taken off the working list at their old places (in
    // ascending order of place), skipping any already there again.
    void putBack(const QList<std::pair<int, KanbanTask>> &removed);

    KanbanService m_service;
    // The working list: what the last load brought, with the changes made
    // since. A failed load leaves it as it was.
    Loadable<QList<KanbanTask>> m_tasks{State::Loading, Load::OnFailure::Keep};
    Loadable<QList<AssignableUser>> m_users{State::Idle, Load::OnFailure::Keep};
    // Each load of the tasks starts a new epoch: a write of an older epoch no
    // longer changes the list the load brought.
    int m_epoch = 0;
    int m_writes = 0;
    QHash<QString, Track<Placement>> m_placements;
    QHash<QString, Track<Assignee>> m_assignees;
};

// The archived tasks and their way back to the board.
//
//     auto *archive = new ArchivedTasksController(this);
//     connect(archive, &ArchivedTasksController::changed, this, &Screen::redraw);
//     archive->load();
class ArchivedTasksController : public QObject {
    Q_OBJECT
public:
    using State = Load::State;

    explicit ArchivedTasksController(QObject *parent = nullptr);

    State state() const { return m_tasks.state(); }
    // The text form of the failed load's error.
    const QString &error() const { return m_tasks.error(); }
    const QList<KanbanTask> &tasks() const { return m_tasks.value(); }

    void load();
    // No confirmation and no busy state: each press sends. Success takes the
    // task off the list with "Tarefa desarquivada com sucesso!"; a failure
    // leaves it with "Falha ao desarquivar a tarefa: <erro>".
    void unarchiveTask(const QString &id);

Q_SIGNALS:
    void changed();
    void feedback(const Feedback &message);

private:
    QCoro::Task<> fetch();
    QCoro::Task<> sendUnarchive(QString id);

    KanbanService m_service;
    // A failed load leaves the list as it was.
    Loadable<QList<KanbanTask>> m_tasks{State::Loading, Load::OnFailure::Keep};
};
