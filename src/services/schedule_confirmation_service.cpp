#include "services/schedule_confirmation_service.h"

#include "services/api_exception.h"
#include "services/api_helper.h"
#include "services/http_client.h"
#include "utils/api_constants.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaObject>

#include <coroutine>
#include <deque>
#include <memory>

namespace {

// ------------------------------------------------------ one call, one status

QCoro::Task<HttpReply> call(QByteArray method, QUrl url, std::optional<Json> body, int accepted, QString refusal)
{
    const Headers headers = co_await ApiHelper::getHeaders();
    std::optional<QByteArray> bytes;
    if (body)
        bytes = encodeJson(*body);
    const HttpReply reply = co_await Http::send(method, std::move(url), headers, std::move(bytes));
    if (reply.status != accepted)
        throw ApiException(refusal, reply.status);
    co_return reply;
}

QCoro::Task<ChecklistSet> readSet(QUrl url, QString refusal)
{
    QByteArray method("GET");
    std::optional<Json> noBody;
    const HttpReply reply = co_await call(std::move(method), std::move(url), std::move(noBody), 200, std::move(refusal));
    co_return ChecklistSet::fromJson(parseJsonUtf8(reply.body));
}

QCoro::Task<void> write(QByteArray method, QUrl url, std::optional<Json> body, int accepted, QString refusal)
{
    co_await call(std::move(method), std::move(url), std::move(body), accepted, std::move(refusal));
}

QUrl at(const QString &address, const QString &path) { return QUrl(address + path, QUrl::TolerantMode); }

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
    QByteArray method("POST");
    QUrl url = at(address, QStringLiteral("/state"));
    std::optional<Json> content = std::move(body);
    QString refusal = QStringLiteral("Falha ao salvar o estado do checklist.");
    co_await call(std::move(method), std::move(url), std::move(content), 200, std::move(refusal));
}

} // namespace

ScheduleConfirmationService::ScheduleConfirmationService()
    : m_address(ApiConstants::baseUrl() + QStringLiteral("/api/schedule-confirmation"))
{
}

QCoro::Task<ChecklistSet> ScheduleConfirmationService::getConfirmationItems() const
{
    return readSet(at(m_address, QStringLiteral("/items")), QStringLiteral("Falha ao buscar os itens do checklist."));
}

QCoro::Task<ChecklistSet> ScheduleConfirmationService::getConfirmationState() const
{
    return readSet(at(m_address, QStringLiteral("/state")), QStringLiteral("Falha ao buscar o estado do checklist."));
}

QCoro::Task<void> ScheduleConfirmationService::createConfirmationItem(QString dayOfWeek, QString title) const
{
    Json body = Json::object();
    body["day_of_week"] = toJsonValue(dayOfWeek);
    body["item_title"] = toJsonValue(title);
    return write("POST", at(m_address, QStringLiteral("/items")), std::move(body), 201,
                 QStringLiteral("Falha ao criar item do checklist."));
}

QCoro::Task<void> ScheduleConfirmationService::updateConfirmationItem(int id, QString newTitle) const
{
    Json body = Json::object();
    body["item_title"] = toJsonValue(newTitle);
    return write("PUT", at(m_address, QStringLiteral("/items/%1").arg(id)), std::move(body), 200,
                 QStringLiteral("Falha ao atualizar item do checklist."));
}

QCoro::Task<void> ScheduleConfirmationService::deleteConfirmationItem(int id) const
{
    return write("DELETE", at(m_address, QStringLiteral("/items/%1").arg(id)), std::nullopt, 200,
                 QStringLiteral("Falha ao excluir item do checklist."));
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
