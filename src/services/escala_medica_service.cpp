/*
 * Reads and changes the medical duty roster through the backend's HTTP API. Each public method
 * describes its call as a Request, awaits the headers and passes both to a helper: fetch decodes
 * the reply, perform drops its body, and sendHorario first turns a variant map into JSON. All
 * three end in exchange, which sends the request and gives a wrong status to refuse. Except in
 * deleteHorario, the helper runs under Guard::all with the words for a failed connection, while
 * the headers are awaited outside it. The methods read m_baseUrl before their first co_await, so
 * later steps work on locals only.
 */
#include "services/escala_medica_service.h"

#include "services/api_exception.h"
#include "services/api_helper.h"
#include "services/http_client.h"
#include "services/request_guards.h"

#include <QMetaType>
#include <QTime>

using namespace JsonRead;

namespace {

// How a refused status is reported.
enum class Refusal {
    Fixed,     // ApiException(fixed text, status)
    Message,   // ApiException(reply's JSON `message`, else the fixed text; status)
    Shared,    // ApiHelper::handleError(reply, fixed text)
};

// One call in full, held by value so that the coroutine sending it owns it across suspensions.
// `body` is optional because "no body" and "a JSON null" are different: without a value no bytes
// are handed to the client, while Json(nullptr) would be encoded as the text null.
struct Request {
    QByteArray method;
    QUrl url;
    std::optional<Json> body;
    int accepted = 200;
    Refusal refusal = Refusal::Fixed;
    QString failureText;
};

// A request body value that JSON cannot represent.
class BodyEncodingError : public AppError {
public:
    using AppError::AppError;
    // Puts the type's name before the message, for example: BodyEncodingError: o valor de
    // "horario_fim" não é um horário.
    QString toString() const override { return QStringLiteral("BodyEncodingError: ") + message(); }
};

// Lead-in for the calls that have no wording of their own for a failed connection.
const QString kConnection = QStringLiteral("Erro de conexão: ");

// Plain concatenation: the paths here begin with a slash, so a base that ends in one would give a
// double slash. TolerantMode lets QUrl percent-encode characters such as spaces instead of
// rejecting the address.
QUrl address(const QString &base, const QString &path) { return QUrl(base + path, QUrl::TolerantMode); }

// The accepted status and the refusal style have no default here, so a new call has to state both;
// only the body may be left out.
Request request(QByteArray method, const QString &base, const QString &path, int accepted, Refusal refusal,
                QString failureText, std::optional<Json> body = std::nullopt)
{
    return Request{std::move(method), address(base, path), std::move(body), accepted, refusal, std::move(failureText)};
}

// Must not return: exchange goes straight on to hand out reply.body, so a refused body would pass
// for an accepted one. With Refusal::Message, status 409 and {"message": "Horário ocupado"} become
// ApiException("Horário ocupado", 409); with {} the fixed text is used, still with 409.
[[noreturn]] void refuse(const HttpReply &reply, Refusal refusal, const QString &failureText)
{
    // Should handleError come back, the throw at the end still ends the call with the fixed text.
    if (refusal == Refusal::Shared)
        ApiHelper::handleError(reply, failureText);
    if (refusal == Refusal::Message) {
        // A body that is not a JSON object, or a `message` that is not a
        // text, fails here and ends in the connection form.
        const Json json = parseJsonUtf8(reply.body);
        // Checked before the lookup, so optionalString works on an object.
        object(json, "resposta");
        throw ApiException(optionalString(json, "message").value_or(failureText), reply.status);
    }
    throw ApiException(failureText, reply.status);
}

// Sends the request, checks the status and gives the body of an accepted reply.
QCoro::Task<QByteArray> exchange(Request r, Headers headers)
{
    // Encoding happens inside the coroutine, so a failure is stored in its task and thrown where
    // that task is awaited, not at the call that creates it.
    std::optional<QByteArray> bytes;
    if (r.body)
        bytes = encodeJson(*r.body);
    const HttpReply reply = co_await Http::send(r.method, r.url, std::move(headers), std::move(bytes));
    // The match is exact, not "any 2xx": batchAddShifts expects 201, so a 200 there is refused
    // just as a 500 is.
    if (reply.status != r.accepted)
        refuse(reply, r.refusal, r.failureText);
    co_return reply.body;
}

// For calls whose answer is the status alone. The accepted body is not parsed, so an empty or
// non-JSON one does no harm.
QCoro::Task<void> perform(Request r, Headers headers)
{
    co_await exchange(std::move(r), std::move(headers));
}

// `read` sees only the parsed body of an accepted reply. Parsing and reading run inside this task,
// so a malformed reply surfaces at the same await as a transport failure, and the caller's
// Guard::all covers both.
template<typename T>
QCoro::Task<T> fetch(Request r, Headers headers, T (*read)(const Json &))
{
    const QByteArray body = co_await exchange(std::move(r), std::move(headers));
    co_return read(parseJsonUtf8(body));
}

// Expects an object whose keys are months and whose values are arrays of changes. An empty object
// gives an empty set.
ShiftChangeSet readShiftChangeSet(const Json &json)
{
    // Needed before items(), which would also walk an array and offer its indexes as keys.
    object(json, "trocas de plantão");
    ShiftChangeSet set;
    // The month is also passed to list as the name of what is being read.
    for (const auto &[month, records] : json.items())
        set.insert(qstr(month), list(records, month, &TrocaPlantao::fromJson));
    return set;
}

QList<Horario> readHorarios(const Json &json) { return list(json, "horários", &Horario::fromJson); }

// Checks the shape and nothing more: the object is returned undecoded, so callers look up its
// fields themselves.
Json readObject(const Json &json) { return object(json, "item"); }

// Reader of the three "today" calls, whose records have no model type here.
QList<Json> readObjects(const Json &json) { return list(json, "resposta", &readObject); }

// The JSON form of a body value; values JSON has no form for fail.
Json jsonValue(const QVariant &value, const QString &key)
{
    // Decides by the stored type, not by what the value could be converted to. A QTime, which
    // QVariant can turn into a text, therefore reaches the default branch and fails instead of
    // being written in a format nobody chose.
    switch (value.typeId()) {
    // An invalid QVariant, such as a default-constructed one, is written as null; its key stays in
    // the body.
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return nullptr;
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return value.toLongLong();
    // Kept apart from the signed types because large values would not fit: 18446744073709551615
    // read through toLongLong would come out negative.
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return value.toULongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString:
        return value.toString().toStdString();
    case QMetaType::QStringList:
    // A QStringList converts to a QVariantList, so both take the same path.
    case QMetaType::QVariantList: {
        Json array = Json::array();
        const QVariantList items = value.toList();
        // Elements have no key, so an error in one of them names the list's key.
        for (const QVariant &item : items)
            array.push_back(jsonValue(item, key));
        return array;
    }
    case QMetaType::QVariantMap: {
        Json obj = Json::object();
        const QVariantMap map = value.toMap();
        // Recurses with the inner key, so an error names the innermost one: a QDate at {"a": {"b":
        // date}} is reported for "b".
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            obj[it.key().toStdString()] = jsonValue(it.value(), it.key());
        return obj;
    }
    default:
        // Fails the whole body rather than leaving the entry out, so nothing incomplete is sent.
        throw BodyEncodingError(QStringLiteral("o valor de \"%1\" (%2) não pode ser escrito em JSON")
                                    .arg(key, QString::fromLatin1(value.typeName())));
    }
}

// Top level of the conversion. An empty map gives {}, which is still a body.
Json jsonBody(const QVariantMap &body)
{
    Json obj = Json::object();
    for (auto it = body.cbegin(); it != body.cend(); ++it)
        obj[it.key().toStdString()] = jsonValue(it.value(), it.key());
    return obj;
}

// Writes a start or end given as a time of day as "HH:mm"; texts, absent keys
// and null values stay as they are.
void normaliseTime(QVariantMap &body, const QString &key)
{
    // The iterator comes from the non-const map, so the assignment at the end changes the entry in
    // place.
    const auto it = body.find(key);
    if (it == body.end())
        return;
    const QVariant &value = it.value();
    // Texts are not checked: "7h" would be sent as it is.
    if (value.typeId() == QMetaType::UnknownType || value.typeId() == QMetaType::Nullptr
        || value.typeId() == QMetaType::QString)
        return;
    // Any other type becomes an invalid QTime here, so a number and an invalid time fail in the
    // same check.
    const QTime time = value.typeId() == QMetaType::QTime ? value.toTime() : QTime();
    if (!time.isValid())
        throw BodyEncodingError(QStringLiteral("o valor de \"%1\" não é um horário").arg(key));
    // Pads both parts to two digits and drops the seconds: 7:05:30 becomes "07:05".
    it.value() = QStringLiteral("%1:%2")
                     .arg(time.hour(), 2, 10, QLatin1Char('0'))
                     .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

// Fills in the body that request() was not given. It is a coroutine so that conversion errors are
// raised within the task and meet Guard::all in createHorario and updateHorario.
QCoro::Task<Horario> sendHorario(Request r, Headers headers, QVariantMap body, bool normalise)
{
    // Has to come before jsonBody, which rejects a QTime.
    if (normalise) {
        normaliseTime(body, QStringLiteral("horario_inicio"));
        normaliseTime(body, QStringLiteral("horario_fim"));
    }
    r.body = jsonBody(body);
    co_return co_await fetch<Horario>(std::move(r), std::move(headers), &Horario::fromJson);
}

} // namespace

// The pattern the methods below follow: build the Request, await the headers, then await the
// guarded helper. A failure while getting the headers lies outside Guard::all and so does not pass
// through it.
QCoro::Task<ScheduleSet> EscalaMedicaService::fetchSchedules() const
{
    Request r = request("GET", m_baseUrl, QStringLiteral("/api/escala-medica/schedules/all"), 200, Refusal::Fixed,
                        QStringLiteral("Falha ao carregar escalas."));
    Headers headers = co_await ApiHelper::getHeaders();
    co_return co_await Guard::all(
        fetch<ScheduleSet>(std::move(r), std::move(headers), &UnitSchedule::parseScheduleSet), kConnection);
}

// Same steps as fetchSchedules, with the month-keyed reply decoded by readShiftChangeSet.
QCoro::Task<ShiftChangeSet> EscalaMedicaService::fetchShiftChanges() const
{
    Request r = request("GET", m_baseUrl, QStringLiteral("/api/escala-medica/shift-changes"), 200, Refusal::Fixed,
                        QStringLiteral("Falha ao carregar trocas de plantão."));
    Headers headers = co_await ApiHelper::getHeaders();
    co_return co_await Guard::all(fetch<ShiftChangeSet>(std::move(r), std::move(headers), &readShiftChangeSet),
                                  kConnection);
}

// The unit goes into the query string. Being an int, it needs no percent-encoding. A refused
// status is left to ApiHelper::handleError.
QCoro::Task<QList<Horario>> EscalaMedicaService::fetchHorarios(int unidadeId) const
{
    Request r = request("GET", m_baseUrl, QStringLiteral("/api/escala-horarios?unidade_id=") + QString::number(unidadeId),
                        200, Refusal::Shared, QStringLiteral("Falha ao carregar horários."));
    Headers headers = co_await ApiHelper::getHeaders();
    co_return co_await Guard::all(fetch<QList<Horario>>(std::move(r), std::move(headers), &readHorarios),
                                  kConnection);
}

// Gives raw objects, unlike fetchSchedules, which decodes into a ScheduleSet.
QCoro::Task<QList<Json>> EscalaMedicaService::fetchTodaySchedules() const
{
    Request r = request("GET", m_baseUrl, QStringLiteral("/api/escala-medica/schedules/today"), 200, Refusal::Fixed,
                        QStringLiteral("Falha ao carregar a escala de hoje."));
    Headers headers = co_await ApiHelper::getHeaders();
    co_return co_await Guard::all(fetch<QList<Json>>(std::move(r), std::move(headers), &readObjects), kConnection);
}

QCoro::Task<QList<Json>> EscalaMedicaService::fetchTodayShiftChanges() const
{
    Request r = request("GET", m_baseUrl, QStringLiteral("/api/escala-medica/shift-changes/today"), 200,
                        Refusal::Fixed, QStringLiteral("Falha ao carregar as trocas de hoje."));
    Headers headers = co_await ApiHelper::getHeaders();
    co_return co_await Guard::all(fetch<QList<Json>>(std::move(r), std::move(headers), &readObjects),
                                  QStringLiteral("Erro de conexão ao buscar trocas de hoje: "));
}

QCoro::Task<QList<Json>> EscalaMedicaService::fetchTodayDutyStatus() const
{
    Request r = request("GET", m_baseUrl, QStringLiteral("/api/duty-status/today"), 200, Refusal::Fixed,
                        QStringLiteral("Falha ao carregar status dos plantões."));
    Headers headers = co_await ApiHelper::getHeaders();
    co_return co_await Guard::all(fetch<QList<Json>>(std::move(r), std::move(headers), &readObjects),
                                  QStringLiteral("Erro de conexão ao buscar status dos plantões: "));
}

// Source and target are each a unit, a weekday and a time slot. The neighbouring ints are
// interchangeable to the compiler, so a swapped pair would compile and move the wrong shift.
QCoro::Task<void> EscalaMedicaService::moveDoctor(QString doctorName, int sourceUnitId, int sourceDayOfWeek,
                                                  QString sourceTimeSlot, int targetUnitId, int targetDayOfWeek,
                                                  QString targetTimeSlot) const
{
    Json body = Json::object();
    body["source_unit_id"] = sourceUnitId;
    body["source_day_of_week"] = sourceDayOfWeek;
    body["source_time_slot"] = toJsonValue(sourceTimeSlot);
    body["target_unit_id"] = targetUnitId;
    body["target_day_of_week"] = targetDayOfWeek;
    body["target_time_slot"] = toJsonValue(targetTimeSlot);
    body["doctor_name"] = toJsonValue(doctorName);
    Request r = request("POST", m_baseUrl, QStringLiteral("/api/escala-medica/schedules/move-doctor"), 200,
                        Refusal::Message, QStringLiteral("Falha ao mover o médico."), std::move(body));
    Headers headers = co_await ApiHelper::getHeaders();
    co_await Guard::all(perform(std::move(r), std::move(headers)), QStringLiteral("Erro de conexão ao mover médico: "));
}

// The body is sent exactly as the caller built it; no key is checked here.
QCoro::Task<void> EscalaMedicaService::updateShift(Json body) const
{
    Request r = request("PUT", m_baseUrl, QStringLiteral("/api/escala-medica/schedules"), 200, Refusal::Message,
                        QStringLiteral("Falha ao atualizar o plantão."), std::move(body));
    Headers headers = co_await ApiHelper::getHeaders();
    co_await Guard::all(perform(std::move(r), std::move(headers)),
                        QStringLiteral("Erro de conexão ao atualizar o plantão: "));
}

// The shift is identified in the body of the DELETE, not in its path, in contrast to
// deleteWeekendShift.
QCoro::Task<void> EscalaMedicaService::deleteShift(int unitId, int dayOfWeek, QString timeSlot) const
{
    Json body = Json::object();
    body["unit_id"] = unitId;
    body["day_of_week"] = dayOfWeek;
    body["time_slot"] = toJsonValue(timeSlot);
    Request r = request("DELETE", m_baseUrl, QStringLiteral("/api/escala-medica/schedules"), 200, Refusal::Fixed,
                        QStringLiteral("Falha ao remover o plantão."), std::move(body));
    Headers headers = co_await ApiHelper::getHeaders();
    co_await Guard::all(perform(std::move(r), std::move(headers)), kConnection);
}

// One request for the whole batch, so success or refusal is reported once, not per shift.
QCoro::Task<void> EscalaMedicaService::batchAddShifts(Json body) const
{
    Request r = request("POST", m_baseUrl, QStringLiteral("/api/escala-medica/schedules/batch"), 201,
                        Refusal::Message, QStringLiteral("Falha ao adicionar plantões em lote."), std::move(body));
    Headers headers = co_await ApiHelper::getHeaders();
    co_await Guard::all(perform(std::move(r), std::move(headers)),
                        QStringLiteral("Erro de conexão ao adicionar plantões: "));
}

QCoro::Task<void> EscalaMedicaService::addWeekendShift(Json body) const
{
    Request r = request("POST", m_baseUrl, QStringLiteral("/api/escala-medica/weekend-schedules"), 201,
                        Refusal::Message, QStringLiteral("Falha ao adicionar fim de semana."), std::move(body));
    Headers headers = co_await ApiHelper::getHeaders();
    co_await Guard::all(perform(std::move(r), std::move(headers)),
                        QStringLiteral("Erro de conexão ao adicionar fim de semana: "));
}

QCoro::Task<void> EscalaMedicaService::updateWeekendShift(Json body) const
{
    Request r = request("PUT", m_baseUrl, QStringLiteral("/api/escala-medica/weekend-schedules"), 200,
                        Refusal::Message, QStringLiteral("Falha ao atualizar o plantão de fim de semana."),
                        std::move(body));
    Headers headers = co_await ApiHelper::getHeaders();
    co_await Guard::all(perform(std::move(r), std::move(headers)),
                        QStringLiteral("Erro de conexão ao atualizar o plantão: "));
}

// Unit first, then week: unit 3 and week 2 give .../weekend-schedules/3/2.
QCoro::Task<void> EscalaMedicaService::deleteWeekendShift(int unitId, int weekOfMonth) const
{
    Request r = request("DELETE", m_baseUrl,
                        QStringLiteral("/api/escala-medica/weekend-schedules/%1/%2").arg(unitId).arg(weekOfMonth), 200,
                        Refusal::Message, QStringLiteral("Falha ao remover fim de semana."));
    Headers headers = co_await ApiHelper::getHeaders();
    co_await Guard::all(perform(std::move(r), std::move(headers)), kConnection);
}

// Five texts in a row, in a different order from the body's keys: check a call against this
// signature, since a swap of `from` and `time` compiles.
QCoro::Task<void> EscalaMedicaService::addShiftChange(QString date, QString from, QString time, QString to,
                                                      QString unit) const
{
    Json body = Json::object();
    body["date"] = toJsonValue(date);
    body["unit"] = toJsonValue(unit);
    body["time"] = toJsonValue(time);
    body["from"] = toJsonValue(from);
    body["to"] = toJsonValue(to);
    Request r = request("POST", m_baseUrl, QStringLiteral("/api/escala-medica/shift-changes-add"), 201,
                        Refusal::Fixed, QStringLiteral("Falha ao adicionar a troca de plantão."), std::move(body));
    Headers headers = co_await ApiHelper::getHeaders();
    co_await Guard::all(perform(std::move(r), std::move(headers)),
                        QStringLiteral("Erro de conexão ao adicionar troca: "));
}

// Sent as a POST to the record's own path and accepted with 200, whereas addShiftChange expects
// 201.
QCoro::Task<void> EscalaMedicaService::updateShiftChange(int id, Json body) const
{
    Request r = request("POST", m_baseUrl, QStringLiteral("/api/escala-medica/shift-changes/") + QString::number(id),
                        200, Refusal::Message, QStringLiteral("Falha ao atualizar a troca de plantão."),
                        std::move(body));
    Headers headers = co_await ApiHelper::getHeaders();
    co_await Guard::all(perform(std::move(r), std::move(headers)),
                        QStringLiteral("Erro de conexão ao atualizar troca: "));
}

QCoro::Task<void> EscalaMedicaService::deleteShiftChange(int id) const
{
    Request r = request("DELETE", m_baseUrl, QStringLiteral("/api/escala-medica/shift-changes/") + QString::number(id),
                        200, Refusal::Message, QStringLiteral("Falha ao excluir a troca de plantão."));
    Headers headers = co_await ApiHelper::getHeaders();
    co_await Guard::all(perform(std::move(r), std::move(headers)),
                        QStringLiteral("Erro de conexão ao excluir troca: "));
}

// The id is taken as Json and forwarded unchanged, so a number stays a number and a text stays a
// text.
QCoro::Task<void> EscalaMedicaService::setDutyStatus(Json dutyId, QString status, int userId) const
{
    Json body = Json::object();
    body["duty_id"] = std::move(dutyId);
    body["status"] = toJsonValue(status);
    body["user_id"] = userId;
    Request r = request("POST", m_baseUrl, QStringLiteral("/api/duty-status"), 200, Refusal::Fixed,
                        QStringLiteral("Falha ao atualizar o status do plantão."), std::move(body));
    Headers headers = co_await ApiHelper::getHeaders();
    co_await Guard::all(perform(std::move(r), std::move(headers)),
                        QStringLiteral("Erro de conexão ao atualizar status: "));
}

// Passes false for `normalise`: times must already be texts, because a QTime in the map ends in
// BodyEncodingError before anything is sent.
QCoro::Task<Horario> EscalaMedicaService::createHorario(QVariantMap body) const
{
    Request r = request("POST", m_baseUrl, QStringLiteral("/api/escala-horarios"), 201, Refusal::Shared,
                        QStringLiteral("Falha ao criar horário."));
    Headers headers = co_await ApiHelper::getHeaders();
    co_return co_await Guard::all(sendHorario(std::move(r), std::move(headers), std::move(body), false), kConnection);
}

// Accepts QTime values for horario_inicio and horario_fim, which sendHorario rewrites before
// encoding.
QCoro::Task<Horario> EscalaMedicaService::updateHorario(int id, QVariantMap body) const
{
    Request r = request("PUT", m_baseUrl, QStringLiteral("/api/escala-horarios/") + QString::number(id), 200,
                        Refusal::Shared, QStringLiteral("Falha ao atualizar horário."));
    Headers headers = co_await ApiHelper::getHeaders();
    // `body` is this call's own copy: the caller's map keeps its values.
    co_return co_await Guard::all(sendHorario(std::move(r), std::move(headers), std::move(body), true), kConnection);
}

QCoro::Task<void> EscalaMedicaService::deleteHorario(int id) const
{
    Request r = request("DELETE", m_baseUrl, QStringLiteral("/api/escala-horarios/") + QString::number(id), 200,
                        Refusal::Shared, QStringLiteral("Falha ao excluir horário."));
    Headers headers = co_await ApiHelper::getHeaders();
    // Awaited without Guard::all, so a refusal or a transport failure reaches the caller as it was
    // raised, with no connection lead-in.
    co_await perform(std::move(r), std::move(headers));
}
