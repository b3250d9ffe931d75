#pragma once

#include "models/tasks/kanban_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The task board's client, under "/api/kanban/tasks". It takes the backend's
// base address when it is made; every request carries the headers of
// ApiHelper::getHeaders (the token is all that names the user), and replies
// are read by the character set they declare (JSON without one is UTF-8).
//
// A status other than the operation's own throws a PlainException with the
// operation's text ("Exception: Falha ao excluir a tarefa."). A transport
// failure or a reply that cannot be read reaches the caller as it is, except
// in fetchUsers, whose every failure becomes "Falha ao carregar a lista de
// usuários.". Nothing is retried.
class KanbanService {
public:
    KanbanService();

    // GET, 200: the tasks of the board, in the order given.
    QCoro::Task<QList<KanbanTask>> fetchTasks() const;
    // GET /archived, 200.
    QCoro::Task<QList<KanbanTask>> fetchArchivedTasks() const;
    // POST {"title", "description"}, 201: the new task.
    QCoro::Task<KanbanTask> createTask(QString title, QString description) const;
    // PUT /{id} with the task's toJson, 200: the stored task. A refusal reads
    // "Falha ao atualizar a tarefa. Status: <n>, Corpo: <the reply's body>".
    QCoro::Task<KanbanTask> updateTask(KanbanTask task) const;
    // PUT /{id}/status {"status": <text form>}, 200; the reply is not read.
    QCoro::Task<void> updateTaskStatus(QString id, KanbanStatus status) const;
    // PUT /{id}/assign {"user_id": <id or null>}, 200; the reply is not read.
    QCoro::Task<void> assignTask(QString id, std::optional<int> userId) const;
    // DELETE /{id}, 200.
    QCoro::Task<void> deleteTask(QString id) const;
    // POST /archive-completed without a body, 200: the backend archives
    // every task of status `done`.
    QCoro::Task<void> archiveCompletedTasks() const;
    // POST /{id}/unarchive without a body, 200.
    QCoro::Task<void> unarchiveTask(QString id) const;
    // The first page of up to 1000 users (OrganisationService::getAllUsers), in order.
    QCoro::Task<QList<AssignableUser>> fetchUsers() const;

private:
    QString m_baseUrl;
};
