/*
 * Sends the checklist's reads and writes as HTTP requests below an address fixed at construction.
 * An endpoint constant supplies verb, path, expected status and refusal text; the method adds the
 * id or JSON body and passes the request to Http::fetch, which decodes a ChecklistSet, or to
 * Http::perform, which gives no value. State writes have two routes: postConfirmationState sends
 * directly, while saveConfirmationState queues that same call in a SendQueue lane.
 * pendingStateWrites asks about that lane, so both must build the key with laneKey.
 */
#include "services/schedule/schedule_confirmation_service.h"

#include "services/http_request.h"
#include "utils/api_constants.h"

namespace {

// Every call accepts exactly one status; another throws the layer's
// ApiException with the call's text and that status. Nothing else is wrapped.
const Http::Endpoint kItems("GET", "/items", 200, Refuse::fixed("Falha ao buscar os itens do checklist."));
const Http::Endpoint kState("GET", "/state", 200, Refuse::fixed("Falha ao buscar o estado do checklist."));
const Http::Endpoint kCreateItem("POST", "/items", 201, Refuse::fixed("Falha ao criar item do checklist."));
const Http::Endpoint kUpdateItem("PUT", "/items/%1", 200, Refuse::fixed("Falha ao atualizar item do checklist."));
const Http::Endpoint kDeleteItem("DELETE", "/items/%1", 200, Refuse::fixed("Falha ao excluir item do checklist."));
const Http::Endpoint kSaveState("POST", "/state", 200, Refuse::fixed("Falha ao salvar o estado do checklist."));

// The lane of one item's state writes: the client's address, the day and the
// title, unambiguous whatever the texts hold.
QString laneKey(const QString &address, const QString &day, const QString &title)
{
    // The lengths mark where address and day end: "ab", "seg" and "x" give "2:ab3:segx". Without
    // them, day "a" with title "bc" would share a lane with day "ab" and title "c". The title
    // comes last and needs no length.
    return QString::number(address.size()) + QLatin1Char(':') + address + QString::number(day.size())
        + QLatin1Char(':') + day + title;
}

} // namespace

ScheduleConfirmationService::ScheduleConfirmationService()
    : m_address(ApiConstants::baseUrl() + QStringLiteral("/api/schedule-confirmation"))
{
}

QCoro::Task<ChecklistSet> ScheduleConfirmationService::getConfirmationItems() const
{
    return Http::fetch(kItems.at(m_address), &ChecklistSet::fromJson);
}

QCoro::Task<ChecklistSet> ScheduleConfirmationService::getConfirmationState() const
{
    return Http::fetch(kState.at(m_address), &ChecklistSet::fromJson);
}

QCoro::Task<void> ScheduleConfirmationService::createConfirmationItem(QString dayOfWeek, QString title) const
{
    Json body = Json::object();
    body["day_of_week"] = toJsonValue(dayOfWeek);
    body["item_title"] = toJsonValue(title);
    return Http::perform(kCreateItem.at(m_address).withJson(std::move(body)));
}

QCoro::Task<void> ScheduleConfirmationService::updateConfirmationItem(int id, QString newTitle) const
{
    Json body = Json::object();
    body["item_title"] = toJsonValue(newTitle);
    return Http::perform(kUpdateItem.at(m_address, id).withJson(std::move(body)));
}

QCoro::Task<void> ScheduleConfirmationService::deleteConfirmationItem(int id) const
{
    return Http::perform(kDeleteItem.at(m_address, id));
}

QCoro::Task<void> ScheduleConfirmationService::postConfirmationState(int userId, QString dayOfWeek, QString title,
                                                                     bool confirmed) const
{
    Json body = Json::object();
    body["user_id"] = userId;
    body["day_of_week"] = toJsonValue(dayOfWeek);
    body["item_title"] = toJsonValue(title);
    body["is_confirmed"] = confirmed;
    return Http::perform(kSaveState.at(m_address).withJson(std::move(body)));
}

void ScheduleConfirmationService::saveConfirmationState(int userId, QString dayOfWeek, QString title, bool confirmed,
                                                        QObject *context, SendQueue::Done done) const
{
    // Neither the user id nor the tick is part of the key, so writes for one item share a lane
    // whoever they are for.
    const QString key = laneKey(m_address, dayOfWeek, title);
    // The write takes a copy of the client: it may run after this one is gone.
    const ScheduleConfirmationService client = *this;
    // On an idle lane push calls the lambda before it returns; otherwise the lambda waits its
    // turn, so it holds its values by copy. It is no coroutine itself: it returns the task of
    // postConfirmationState, whose parameters are taken by value and outlive the lambda.
    SendQueue::lane(key)->push(
        [client, userId, dayOfWeek, title, confirmed] {
            return client.postConfirmationState(userId, dayOfWeek, title, confirmed);
        },
        context, std::move(done));
}

int ScheduleConfirmationService::pendingStateWrites(const QString &dayOfWeek, const QString &title) const
{
    // Asking creates no lane: a key without a live one gives 0. One write awaiting its reply and
    // two behind it give 3.
    return SendQueue::pendingIn(laneKey(m_address, dayOfWeek, title));
}
