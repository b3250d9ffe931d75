#pragma once

#include "models/schedule_confirmation_model.h"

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

    // POST /state {user_id, day_of_week, item_title, is_confirmed}, 200.
    //
    // Writes for one item (one day name and title) are sent in the order of
    // the calls: each waits until the reply to the previous write for the
    // same item has arrived (or that write failed), so a quick tick then
    // untick ends unticked on the backend too. Writes for different items
    // run side by side. The order holds across instances of this client and
    // after the instance that started a write is gone; the write still runs.
    QCoro::Task<void> saveConfirmationState(int userId, QString dayOfWeek, QString title, bool confirmed) const;

    // How many state writes for this item are queued or under way, so that a
    // screen can tell whether a failed write is the item's latest word.
    int pendingStateWrites(const QString &dayOfWeek, const QString &title) const;

private:
    QString m_address;
};
