#include "services/schedule_confirmation_service.h"

#include "services/http_request.h"
#include "utils/api_constants.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaObject>

#include <coroutine>
#include <deque>
#include <memory>

namespace {

// Every call accepts exactly one status; another throws the layer's
// ApiException with the call's text and that status. Nothing else is wrapped.
const Http::Endpoint kItems("GET", "/items", 200, Refuse::fixed("Falha ao buscar os itens do checklist."));
const Http::Endpoint kState("GET", "/state", 200, Refuse::fixed("Falha ao buscar o estado do checklist."));
const Http::Endpoint kCreateItem("POST", "/items", 201, Refuse::fixed("Falha ao criar item do checklist."));
const Http::Endpoint kUpdateItem("PUT", "/items/%1", 200, Refuse::fixed("Falha ao atualizar item do checklist."));
const Http::Endpoint kDeleteItem("DELETE", "/items/%1", 200, Refuse::fixed("Falha ao excluir item do checklist."));
const Http::Endpoint kSaveState("POST", "/state", 200, Refuse::fixed("Falha ao salvar o estado do checklist."));

// ------------------------------------------------ ordered writes of one item

// A lane serialises the state writes of one checklist item. The lanes live
// for the process (not in a client instance), so that the order holds when
// the screen and its client are gone while writes still run.
struct Lane {
    bool busy = false;    // a write holds the lane
    int pending = 0;      // writes queued or under way
    std::deque<std::coroutine_handle<>> waiting;
};

QHash<QString, std::shared_ptr<Lane>> &lanes()
{
    static QHash<QString, std::shared_ptr<Lane>> map;
    return map;
}

// Unambiguous whatever the texts hold.
QString laneKey(const QString &address, const QString &day, const QString &title)
{
    return QString::number(address.size()) + QLatin1Char(':') + address + QString::number(day.size())
        + QLatin1Char(':') + day + title;
}

// Awaiting a turn suspends while another write holds the lane; the writer
// that releases it hands it over to the first one waiting.
struct Turn {
    Lane *lane;
    bool await_ready() const noexcept { return !lane->busy; }
    void await_suspend(std::coroutine_handle<> waiting) { lane->waiting.push_back(waiting); }
    void await_resume() const noexcept { lane->busy = true; }
};

// Counts a write from its call until it ends; when it held the lane, hands
// the lane on. The next writer is resumed from the event loop, not inside
// the ending one.
class LaneTicket {
public:
    LaneTicket(QString key, std::shared_ptr<Lane> lane) : m_key(std::move(key)), m_lane(std::move(lane))
    {
        ++m_lane->pending;
    }
    LaneTicket(const LaneTicket &) = delete;
    LaneTicket &operator=(const LaneTicket &) = delete;
    ~LaneTicket()
    {
        --m_lane->pending;
        if (!m_lane->waiting.empty()) {
            const std::coroutine_handle<> next = m_lane->waiting.front();
            m_lane->waiting.pop_front();
            if (QCoreApplication *app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, [next] { next.resume(); }, Qt::QueuedConnection);
            else
                next.resume();
            return;
        }
        m_lane->busy = false;
        if (m_lane->pending == 0) {
            const auto it = lanes().constFind(m_key);
            if (it != lanes().cend() && it->get() == m_lane.get())
                lanes().erase(it);
        }
    }

private:
    QString m_key;
    std::shared_ptr<Lane> m_lane;
};

QCoro::Task<void> orderedStateWrite(QString address, int userId, QString day, QString title, bool confirmed)
{
    const QString key = laneKey(address, day, title);
    std::shared_ptr<Lane> lane = lanes().value(key);
    if (!lane) {
        lane = std::make_shared<Lane>();
        lanes().insert(key, lane);
    }
    const LaneTicket ticket(key, lane);
    Turn turn{lane.get()};
    co_await turn;

    Json body = Json::object();
    body["user_id"] = userId;
    body["day_of_week"] = toJsonValue(day);
    body["item_title"] = toJsonValue(title);
    body["is_confirmed"] = confirmed;
    Http::Request request = kSaveState.at(address).withJson(std::move(body));
    co_await Http::perform(std::move(request));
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

QCoro::Task<void> ScheduleConfirmationService::saveConfirmationState(int userId, QString dayOfWeek, QString title,
                                                                     bool confirmed) const
{
    return orderedStateWrite(m_address, userId, std::move(dayOfWeek), std::move(title), confirmed);
}

int ScheduleConfirmationService::pendingStateWrites(const QString &dayOfWeek, const QString &title) const
{
    const auto it = lanes().constFind(laneKey(m_address, dayOfWeek, title));
    return it == lanes().cend() ? 0 : (*it)->pending;
}
