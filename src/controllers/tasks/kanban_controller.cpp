/*
 * Applies each change to the task board's list and reconciles it with the backend's reply. A drop,
 * assignment, edit or deletion finds its task by id, changes the list, emits changed() and starts
 * a coroutine that sends the write. Drops and assignments are numbered from m_writes and tracked
 * per task in m_placements or m_assignees, which give the value to restore; the others carry
 * copies of what they took away. m_epoch, raised by each load of the tasks, tells a resumed
 * coroutine whether its list is still current. The archive's controller changes its list only
 * after the backend has accepted.
 */
#include "controllers/tasks/kanban_controller.h"

#include "controllers/write.h"
#include "utils/json.h"

#include <QPointer>

#include <algorithm>

namespace {

const QString kActionFailed = QStringLiteral("Ação falhou: ");

// Opens a write of one kind for a task: the first one under way remembers
// the value it starts from as what the backend holds.
template<typename Track, typename Value>
void beginWrite(QHash<QString, Track> &tracks, const QString &id, const Value &current)
{
    auto it = tracks.find(id);
    if (it == tracks.end())
        it = tracks.insert(id, Track{current});
    ++it->pending;
}

// Closes a write. Gives the value to put back when the last write of that
// kind under way for the task has ended and one of them failed: what the
// backend last accepted, by the order in which the writes were sent.
template<typename Track, typename Value>
std::optional<Value> endWrite(QHash<QString, Track> &tracks, const QString &id, int write, bool accepted,
                              const Value &sent)
{
    auto it = tracks.find(id);
    if (it == tracks.end())
        return std::nullopt;
    --it->pending;
    // Replies may come in another order than the writes were sent. If write 5 is accepted before
    // write 4, the late reply of 4 must not replace the value of 5. Write numbers start at 1 and
    // confirmedWrite at 0, so the first acceptance passes.
    if (accepted && write > it->confirmedWrite) {
        it->confirmed = sent;
        it->confirmedWrite = write;
    }
    if (!accepted)
        it->failed = true;
    // Restoring now would overwrite the value a newer pending write has put on the list; the
    // failure stays noted in the entry until the last one ends.
    if (it->pending > 0)
        return std::nullopt;
    std::optional<Value> restore;
    // A failure followed by an accepted write is harmless here: with write 1 refused and write 2
    // accepted, confirmed is the value of 2, which the list already shows.
    if (it->failed)
        restore = it->confirmed;
    // The value is copied into `restore` first, since erasing ends the entry. The next write then
    // starts a fresh one from the list's current value.
    tracks.erase(it);
    return restore;
}

} // namespace

KanbanController::KanbanController(QObject *parent) : QObject(parent) {}

QList<KanbanTask> KanbanController::column(const QList<KanbanTask> &tasks, KanbanStatus status)
{
    QList<KanbanTask> shown;
    for (const KanbanTask &task : tasks) {
        if (task.status == status)
            shown.append(task);
    }
    // Only the filtered copy is sorted. Positions in the working list stay put, and deletion and
    // archiving rely on them to put tasks back.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const KanbanTask &a, const KanbanTask &b) { return a.order < b.order; });
    return shown;
}

QList<KanbanTask> KanbanController::column(KanbanStatus status) const { return column(tasks(), status); }

std::optional<KanbanTask> KanbanController::task(const QString &id) const
{
    const int index = indexOf(id);
    return index < 0 ? std::nullopt : std::optional<KanbanTask>(tasks().at(index));
}

bool KanbanController::hasDoneTasks() const
{
    return std::any_of(tasks().cbegin(), tasks().cend(),
                       [](const KanbanTask &t) { return t.status == KanbanStatus::done; });
}

int KanbanController::dropOrder(const QList<KanbanTask> &tasks, KanbanStatus status)
{
    // An empty column gives order 1; orders 2 and 5 give 6.
    int largest = 0;
    for (const KanbanTask &task : tasks) {
        if (task.status == status)
            largest = std::max(largest, task.order);
    }
    return largest + 1;
}

QByteArray KanbanController::encodeDrag(const KanbanTask &task)
{
    // The keys and the status text must stay readable by decodeDrag, which passes the text to
    // statusFromString.
    Json json = Json::object();
    json["id"] = stdstr(task.id);
    json["status"] = stdstr(toShortString(task.status));
    return QByteArray::fromStdString(json.dump());
}

std::optional<KanbanController::DragData> KanbanController::decodeDrag(const QByteArray &bytes)
{
    // With exceptions turned off, malformed text gives a discarded value, which fails the object
    // test below instead of throwing.
    const Json json = Json::parse(bytes.toStdString(), nullptr, false);
    if (!json.is_object())
        return std::nullopt;
    const auto id = json.find("id");
    const auto status = json.find("status");
    // The type tests must come before get<std::string>(), which throws on a value that is not a
    // string.
    if (id == json.end() || status == json.end() || !id->is_string() || !status->is_string())
        return std::nullopt;
    return DragData{qstr(id->get<std::string>()), statusFromString(qstr(status->get<std::string>()))};
}

int KanbanController::indexOf(const QString &id) const
{
    // The position holds only until the list changes, so the coroutines look the id up again after
    // each wait instead of keeping an index.
    for (int i = 0; i < tasks().size(); ++i) {
        if (tasks().at(i).id == id)
            return i;
    }
    return -1;
}

// ----------------------------------------------------------------- loads

void KanbanController::load()
{
    // Neither fetch waits for the other, so a slow or failed user list does not hold back the
    // board.
    fetchTasks();
    fetchUsers();
}

void KanbanController::reloadTasks() { fetchTasks(); }

QCoro::Task<> KanbanController::fetchTasks()
{
    // The epoch and the tracks change together: a write sent before this load must not count down
    // an entry opened after it.
    ++m_epoch;
    m_placements.clear();
    m_assignees.clear();
    m_tasks.begin();
    Q_EMIT changed();
    auto loading = m_tasks.load(this, m_service.fetchTasks());
    if (!co_await std::move(loading))
        co_return;
    // Reached after a failed load too; listeners then read state() and error().
    Q_EMIT changed();
}

QCoro::Task<> KanbanController::fetchUsers()
{
    m_users.begin();
    auto loading = m_users.load(this, m_service.fetchUsers());
    if (!co_await std::move(loading))
        co_return;
    if (m_users.hasFailed()) {
        // The assignment then offers "Desatribuir" alone; nothing is shown.
        Q_EMIT feedback({m_users.error(), Feedback::Warning});
        co_return;
    }
    Q_EMIT usersChanged();
}

// ------------------------------------------------------------ the changes

void KanbanController::failed(const QString &error) { Q_EMIT feedback({kActionFailed + error, Feedback::Error}); }

void KanbanController::dropTask(const QString &id, KanbanStatus status)
{
    const int index = indexOf(id);
    // The index is tested first because at() needs a valid position.
    if (index < 0 || !acceptsDrop(status, tasks().at(index).status))
        return;
    KanbanTask &task = m_tasks.value()[index];
    // Must run before the task changes, since it records the place to go back to.
    beginWrite(m_placements, id, Placement{task.status, task.order});
    // Worked out while the task still has its old status, so its own order does not count towards
    // the new column.
    const Placement moved{status, dropOrder(tasks(), status)};
    task.status = moved.status;
    task.order = moved.order;
    Q_EMIT changed();
    sendPlacement(id, status, ++m_writes, m_epoch, moved);
}

// The arguments are taken by value because the coroutine outlives the call that started it, and
// references to the caller's data could dangle after a wait.
QCoro::Task<> KanbanController::sendPlacement(QString id, KanbanStatus status, int write, int epoch, Placement sent)
{
    auto task = m_service.updateTaskStatus(id, status);
    auto sending = Load::run(this, std::move(task));
    const auto outcome = co_await std::move(sending);
    if (!outcome)
        co_return;
    if (epoch == m_epoch) {
        // Called for accepted writes as well, since each reply has to bring the pending count
        // down.
        const std::optional<Placement> restore = endWrite(m_placements, id, write, !outcome->failed(), sent);
        const int index = indexOf(id);
        // The task may have been deleted while the write was under way.
        if (restore && index >= 0) {
            m_tasks.value()[index].status = restore->status;
            m_tasks.value()[index].order = restore->order;
            Q_EMIT changed();
        }
    }
    if (outcome->failed())
        failed(outcome->error);
}

void KanbanController::assignTask(const QString &id, const std::optional<AssignableUser> &user)
{
    const int index = indexOf(id);
    if (index < 0)
        return;
    KanbanTask &task = m_tasks.value()[index];
    // Id and name are tracked as one value, so a restore never pairs one person's id with
    // another's name.
    beginWrite(m_assignees, id, Assignee{task.assignedUserId, task.assignedUserName});
    task.assignedUserId = user ? std::optional<int>(user->id) : std::nullopt;
    task.assignedUserName = user ? std::optional<QString>(user->name) : std::nullopt;
    Q_EMIT changed();
    sendAssignee(id, task.assignedUserId, task.assignedUserName, ++m_writes, m_epoch);
}

QCoro::Task<> KanbanController::sendAssignee(QString id, std::optional<int> userId, std::optional<QString> name,
                                             int write, int epoch)
{
    // Only the id is sent; the name travels along for the confirmed value and the success message.
    auto task = m_service.assignTask(id, userId);
    auto sending = Load::run(this, std::move(task));
    const auto outcome = co_await std::move(sending);
    if (!outcome)
        co_return;
    if (epoch == m_epoch) {
        const std::optional<Assignee> restore =
            endWrite(m_assignees, id, write, !outcome->failed(), Assignee{userId, name});
        const int index = indexOf(id);
        if (restore && index >= 0) {
            m_tasks.value()[index].assignedUserId = restore->id;
            m_tasks.value()[index].assignedUserName = restore->name;
            Q_EMIT changed();
        }
    }
    // Outside the epoch test, so the outcome is reported even when a reload has replaced the list.
    if (outcome->failed())
        failed(outcome->error);
    else
        Q_EMIT feedback({userId ? QStringLiteral("Tarefa atribuída a %1.").arg(name.value_or(QString()))
                                : QStringLiteral("Tarefa desatribuída."),
                         Feedback::Success});
}

void KanbanController::deleteTask(const QString &id)
{
    const int index = indexOf(id);
    if (index < 0)
        return;
    // Copied before the removal, which would leave a reference into the list invalid.
    const KanbanTask removed = tasks().at(index).clone();
    m_tasks.value().removeIf([&id](const KanbanTask &t) { return t.id == id; });
    Q_EMIT changed();
    sendDeletion(removed, index, m_epoch);
}

QCoro::Task<> KanbanController::sendDeletion(KanbanTask task, int index, int epoch)
{
    auto deleting = m_service.deleteTask(task.id);
    auto sending = Load::run(this, std::move(deleting));
    const auto outcome = co_await std::move(sending);
    if (!outcome)
        co_return;
    if (!outcome->failed()) {
        Q_EMIT feedback({QStringLiteral("Tarefa excluída com sucesso!"), Feedback::Success});
        co_return;
    }
    // After a reload the remembered position belongs to an older list, so only the error is
    // reported.
    if (epoch == m_epoch)
        putBack({{index, std::move(task)}});
    failed(outcome->error);
}

void KanbanController::archiveCompletedTasks()
{
    QList<std::pair<int, KanbanTask>> removed;
    // Positions are taken before anything is removed and in ascending order, as putBack needs
    // them.
    for (int i = 0; i < tasks().size(); ++i) {
        if (tasks().at(i).status == KanbanStatus::done)
            removed.append({i, tasks().at(i).clone()});
    }
    m_tasks.value().removeIf([](const KanbanTask &t) { return t.status == KanbanStatus::done; });
    Q_EMIT changed();
    sendArchive(std::move(removed), m_epoch);
}

QCoro::Task<> KanbanController::sendArchive(QList<std::pair<int, KanbanTask>> removed, int epoch)
{
    auto archiving = m_service.archiveCompletedTasks();
    auto sending = Load::run(this, std::move(archiving));
    const auto outcome = co_await std::move(sending);
    if (!outcome)
        co_return;
    if (!outcome->failed()) {
        Q_EMIT feedback({QStringLiteral("Tarefas concluídas foram arquivadas."), Feedback::Success});
        co_return;
    }
    if (epoch == m_epoch)
        putBack(removed);
    failed(outcome->error);
}

void KanbanController::putBack(const QList<std::pair<int, KanbanTask>> &removed)
{
    bool any = false;
    for (const auto &[index, task] : removed) {
        if (indexOf(task.id) >= 0)
            continue;
        // With B and D taken from A, B, C, D, the pairs are 1 and 3: B goes in at 1, which makes 3
        // the right place for D again. The limit covers a list that has shrunk meanwhile, where
        // the task goes to the end.
        m_tasks.value().insert(std::min<qsizetype>(index, tasks().size()), task);
        any = true;
    }
    if (any)
        Q_EMIT changed();
}

void KanbanController::createTask(const QString &title, const QString &description)
{
    sendCreation(title, description);
}

QCoro::Task<> KanbanController::sendCreation(QString title, QString description)
{
    auto creating = m_service.createTask(std::move(title), std::move(description));
    auto sending = Load::write(this, std::move(creating), {});
    auto created = co_await std::move(sending);
    // Failures have to end here too, since the value is read below without another test.
    if (!created)
        co_return;
    // A load that started meanwhile may have brought it already.
    if (indexOf(created.value->id) < 0) {
        m_tasks.value().append(std::move(*created.value));
        Q_EMIT changed();
    }
}

void KanbanController::updateTask(const QString &id, const QString &title, const QString &description)
{
    const int index = indexOf(id);
    if (index < 0)
        return;
    // Holds the fields as they were before the edit, assignee included, for sendUpdate to restore
    // on a refusal.
    const KanbanTask kept = tasks().at(index).clone();
    KanbanTask edited = kept.clone();
    edited.title = title;
    edited.description = description;
    edited.assignedUserId.reset();
    edited.assignedUserName.reset();
    m_tasks.value()[index] = edited;
    Q_EMIT changed();
    sendUpdate(std::move(edited), kept, m_epoch);
}

QCoro::Task<> KanbanController::sendUpdate(KanbanTask edited, KanbanTask kept, int epoch)
{
    auto updating = m_service.updateTask(edited);
    auto sending = Load::run(this, std::move(updating));
    auto outcome = co_await std::move(sending);
    if (!outcome)
        co_return;
    // -1 stands for both a list reloaded since and a task no longer on it; either way the list is
    // left alone.
    const int index = epoch == m_epoch ? indexOf(kept.id) : -1;
    if (outcome->failed()) {
        if (index >= 0) {
            // Only what the edit changed goes back; a drop made meanwhile stays.
            KanbanTask &task = m_tasks.value()[index];
            task.title = kept.title;
            task.description = kept.description;
            task.assignedUserId = kept.assignedUserId;
            task.assignedUserName = kept.assignedUserName;
            Q_EMIT changed();
        }
        Q_EMIT feedback({QStringLiteral("Falha ao atualizar a tarefa: ") + outcome->error, Feedback::Error});
        co_return;
    }
    if (index >= 0) {
        m_tasks.value()[index] = std::move(*outcome->value);
        Q_EMIT changed();
    }
}

// ------------------------------------------------------------ the archive

ArchivedTasksController::ArchivedTasksController(QObject *parent) : QObject(parent) {}

void ArchivedTasksController::load() { fetch(); }

QCoro::Task<> ArchivedTasksController::fetch()
{
    m_tasks.begin();
    Q_EMIT changed();
    auto loading = m_tasks.load(this, m_service.fetchArchivedTasks());
    if (!co_await std::move(loading))
        co_return;
    Q_EMIT changed();
}

void ArchivedTasksController::unarchiveTask(const QString &id) { sendUnarchive(id); }

// The id is held by value because the removal after the wait still needs it.
QCoro::Task<> ArchivedTasksController::sendUnarchive(QString id)
{
    auto task = m_service.unarchiveTask(id);
    auto sending = Load::write(this, std::move(task), {.failure = QStringLiteral("Falha ao desarquivar a tarefa: ")});
    // A failed write leaves here, before the removal and the success message.
    if (!co_await std::move(sending))
        co_return;
    // Removes nothing if a reload has already dropped the task.
    m_tasks.value().removeIf([&id](const KanbanTask &t) { return t.id == id; });
    Q_EMIT changed();
    Q_EMIT feedback({QStringLiteral("Tarefa desarquivada com sucesso!"), Feedback::Success});
}
