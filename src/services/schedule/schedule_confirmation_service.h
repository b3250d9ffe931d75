#pragma once

#include "models/schedule/schedule_confirmation_model.h"
#include "services/send_queue.h"

#include <QCoroTask>
#include <QString>

// The client of the schedule-confirmation checklist. Created
// without arguments; at creation it fixes its address, the first base
// address of ApiConstants followed by "/api/schedule-confirmation".
//
// Every call sends the headers of ApiHelper::getHeaders and accepts exactly
// one status; another status throws the layer's ApiException with the
// call's fixed text and that status (the reply's body is not read). Nothing
// else is wrapped: transport failures (ClientException), bodies that are not
// JSON (FormatException) and replies of another shape (DecodingError) reach
// the caller as they are. Nothing is retried or logged.
class ScheduleConfirmationService {
public:
    ScheduleConfirmationService();

    const QString &address() const { return m_address; }

    // GET /items, 200: the checklist set of the items.
    QCoro::Task<ChecklistSet> getConfirmationItems() const;
    // GET /state, 200: the checklist set of the confirmation state.
    QCoro::Task<ChecklistSet> getConfirmationState() const;
    // POST /items {day_of_week, item_title}, 201.
    QCoro::Task<void> createConfirmationItem(QString dayOfWeek, QString title) const;
    // PUT /items/{id} {item_title}, 200.
    QCoro::Task<void> updateConfirmationItem(int id, QString newTitle) const;
    // DELETE /items/{id}, 200.
    QCoro::Task<void> deleteConfirmationItem(int id) const;

    // POST /state {user_id, day_of_week, item_title, is_confirmed}, 200: one
    // state write, sent at once.
    QCoro::Task<void> postConfirmationState(int userId, QString dayOfWeek, QString title, bool confirmed) const;

    // The same write in the item's lane (one day name and title): it is sent
    // once the previous write for the same item got its reply (or failed), so
    // a quick tick then untick ends unticked on the backend too. Writes for
    // different items run side by side. The lanes are the process's
    // (SendQueue::lane): the order holds across instances of this client, and
    // a write still goes out after the instance and the screen that made it
    // are gone. `done` gets the write's failure (or none) and runs only while
    // `context` lives.
    void saveConfirmationState(int userId, QString dayOfWeek, QString title, bool confirmed,
                               QObject *context = nullptr, SendQueue::Done done = {}) const;

    // How many state writes for this item are queued or under way, so that a
    // screen can tell whether a failed write is the item's latest word (in
    // its `done`, the write that ended no longer counts).
    int pendingStateWrites(const QString &dayOfWeek, const QString &title) const;

private:
    QString m_address;
};
