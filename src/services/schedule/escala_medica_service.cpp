/*
 * Runs the duty schedule's operations against the backend. A constant endpoint per operation holds
 * method, path, accepted status, refusal text and connection form; a method adds the base address,
 * path values and body, then calls Http::fetch with a reader for the reply or Http::perform where
 * no result is wanted. Slot bodies take a longer way: they arrive as QVariant pairs and are turned
 * into JSON by a function that the request step runs. The methods share no changing state, so they
 * need no order of calls.
 */
#include "services/schedule/escala_medica_service.h"

#include "services/http_request.h"
#include "services/request_guards.h"

#include <QMetaType>
#include <QTime>
#include <QVariantMap>

#include <algorithm>

using namespace JsonRead;

namespace {

// A request body value that JSON cannot represent.
class BodyEncodingError : public AppError {
public:
    using AppError::AppError;
    // The type name in front keeps an encoding failure recognisable in text form, apart from
    // transport and reply errors.
    QString toString() const override { return QStringLiteral("BodyEncodingError: ") + message(); }
};

// Every guarded operation reads the stored token before its guard, so a
// failing store reaches the caller as it is; the prefix is the operation's.
Http::Connection guarded(const char *prefix) { return Guard::all(QString::fromUtf8(prefix)).exceptHeaders(); }
// A plain pointer to a literal is initialised at compile time, so it is ready when the endpoints
// below are built at program start.
const char *const kConnection = "Erro de conexão: ";

// The guarded endpoints use Guard::all, which lets an ApiException pass. A refused status
// therefore keeps its own text and status, and the connection prefix appears only on other
// failures.
const Http::Endpoint kSchedules("GET", "/api/escala-medica/schedules/all", 200, Refuse::fixed("Falha ao carregar escalas."),
                                guarded(kConnection));
const Http::Endpoint kShiftChanges("GET", "/api/escala-medica/shift-changes", 200,
                                   Refuse::fixed("Falha ao carregar trocas de plantão."), guarded(kConnection));
// The placeholder sits in the query part and is filled like a path value: unit 3 asks for
// "?unidade_id=3".
const Http::Endpoint kHorarios("GET", "/api/escala-horarios?unidade_id=%1", 200,
                               Refuse::layer("Falha ao carregar horários."), guarded(kConnection));
const Http::Endpoint kTodaySchedules("GET", "/api/escala-medica/schedules/today", 200,
                                     Refuse::fixed("Falha ao carregar a escala de hoje."), guarded(kConnection));
// Some operations have a prefix of their own, so the message tells which request failed when a
// screen runs several of them.
const Http::Endpoint kTodayShiftChanges("GET", "/api/escala-medica/shift-changes/today", 200,
                                        Refuse::fixed("Falha ao carregar as trocas de hoje."),
                                        guarded("Erro de conexão ao buscar trocas de hoje: "));
const Http::Endpoint kTodayDutyStatus("GET", "/api/duty-status/today", 200,
                                      Refuse::fixed("Falha ao carregar status dos plantões."),
                                      guarded("Erro de conexão ao buscar status dos plantões: "));
const Http::Endpoint kMoveDoctor("POST", "/api/escala-medica/schedules/move-doctor", 200,
                                 Refuse::messageOr("Falha ao mover o médico."), guarded("Erro de conexão ao mover médico: "));
const Http::Endpoint kUpdateShift("PUT", "/api/escala-medica/schedules", 200,
                                  Refuse::messageOr("Falha ao atualizar o plantão."),
                                  guarded("Erro de conexão ao atualizar o plantão: "));
const Http::Endpoint kDeleteShift("DELETE", "/api/escala-medica/schedules", 200,
                                  Refuse::fixed("Falha ao remover o plantão."), guarded(kConnection));
const Http::Endpoint kBatchAdd("POST", "/api/escala-medica/schedules/batch", 201,
                               Refuse::messageOr("Falha ao adicionar plantões em lote."),
                               guarded("Erro de conexão ao adicionar plantões: "));
const Http::Endpoint kAddWeekend("POST", "/api/escala-medica/weekend-schedules", 201,
                                 Refuse::messageOr("Falha ao adicionar fim de semana."),
                                 guarded("Erro de conexão ao adicionar fim de semana: "));
const Http::Endpoint kUpdateWeekend("PUT", "/api/escala-medica/weekend-schedules", 200,
                                    Refuse::messageOr("Falha ao atualizar o plantão de fim de semana."),
                                    guarded("Erro de conexão ao atualizar o plantão: "));
// %1 is the unit and %2 the week of the month, so unit 4 and week 2 give
// ".../weekend-schedules/4/2". Both are integers: swapping them still compiles but addresses
// another entry.
const Http::Endpoint kDeleteWeekend("DELETE", "/api/escala-medica/weekend-schedules/%1/%2", 200,
                                    Refuse::messageOr("Falha ao remover fim de semana."), guarded(kConnection));
const Http::Endpoint kAddShiftChange("POST", "/api/escala-medica/shift-changes-add", 201,
                                     Refuse::fixed("Falha ao adicionar a troca de plantão."),
                                     guarded("Erro de conexão ao adicionar troca: "));
const Http::Endpoint kUpdateShiftChange("POST", "/api/escala-medica/shift-changes/%1", 200,
                                        Refuse::messageOr("Falha ao atualizar a troca de plantão."),
                                        guarded("Erro de conexão ao atualizar troca: "));
const Http::Endpoint kDeleteShiftChange("DELETE", "/api/escala-medica/shift-changes/%1", 200,
                                        Refuse::messageOr("Falha ao excluir a troca de plantão."),
                                        guarded("Erro de conexão ao excluir troca: "));
const Http::Endpoint kDutyStatus("POST", "/api/duty-status", 200, Refuse::fixed("Falha ao atualizar o status do plantão."),
                                 guarded("Erro de conexão ao atualizar status: "));
const Http::Endpoint kCreateHorario("POST", "/api/escala-horarios", 201, Refuse::layer("Falha ao criar horário."),
                                    guarded(kConnection));
const Http::Endpoint kUpdateHorario("PUT", "/api/escala-horarios/%1", 200, Refuse::layer("Falha ao atualizar horário."),
                                    guarded(kConnection));
// Unguarded: transport failures reach the caller as they are.
const Http::Endpoint kDeleteHorario("DELETE", "/api/escala-horarios/%1", 200, Refuse::layer("Falha ao excluir horário."));

// Reads an object whose members are months, each holding an array of swap records. An empty object
// gives an empty set.
ShiftChangeSet readShiftChangeSet(const Json &json)
{
    // Called for its check alone, and its result is dropped: a reply of another shape must fail
    // here, before the loop walks its members.
    object(json, "trocas de plantão");
    ShiftChangeSet set;
    // The month serves twice, as the key in the set and as the name handed to list for its
    // records.
    for (const auto &[month, records] : json.items())
        set.insert(qstr(month), list(records, month, &TrocaPlantao::fromJson));
    return set;
}

QList<Horario> readHorarios(const Json &json) { return list(json, "horários", &Horario::fromJson); }

Json readObject(const Json &json) { return object(json, "item"); }

// Only the outer shape is checked: the reply must be an array and each element an object. The
// members stay as sent, so whoever uses them has to check them.
QList<Json> readObjects(const Json &json) { return list(json, "resposta", &readObject); }

// The JSON form of a body value; values JSON has no form for fail.
Json jsonValue(const QVariant &value, const QString &key)
{
    // Works on the type the variant holds, not on what it could be converted to. A type without a
    // case, QTime among them, thus fails instead of slipping through as text.
    switch (value.typeId()) {
    // An empty QVariant has the type UnknownType and becomes null, so a key with an empty value is
    // still sent.
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return nullptr;
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
        // Signed types widen to 64 bits, which loses nothing.
        return value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Unsigned types have their own branch because a value above 9223372036854775807 does not
        // fit the signed one.
        return value.toULongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString:
        return value.toString().toStdString();
    case QMetaType::QStringList:
    // Both list types come out of toList as QVariantList, so one loop serves them. An empty list
    // becomes [], not null.
    case QMetaType::QVariantList: {
        Json array = Json::array();
        const QVariantList items = value.toList();
        for (const QVariant &item : items)
            array.push_back(jsonValue(item, key));
        return array;
    }
    case QMetaType::QVariantMap: {
        Json obj = Json::object();
        // toMap returns by value; keeping one copy makes both iterators of the loop belong to the
        // same map.
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            obj[it.key().toStdString()] = jsonValue(it.value(), it.key());
        return obj;
    }
    default:
        // A QTime under "horario_inicio" that was not normalised reads: o valor de
        // "horario_inicio" (QTime) não pode ser escrito em JSON.
        throw BodyEncodingError(QStringLiteral("o valor de \"%1\" (%2) não pode ser escrito em JSON")
                                    .arg(key, QString::fromLatin1(value.typeName())));
    }
}

Json jsonBody(const HorarioBody &body)
{
    Json obj = Json::object();
    // Walks the pairs in list order. A key that occurs twice gives one member, holding the later
    // value.
    for (const auto &[key, value] : body)
        obj[key.toStdString()] = jsonValue(value, key);
    return obj;
}

// Writes a start or end given as a time of day as "HH:mm"; texts, absent keys
// and null values stay as they are.
void normaliseTime(HorarioBody &body, const QString &key)
{
    // Finds the first entry with this key only, so the body is expected to hold each key once.
    const auto it = std::find_if(body.begin(), body.end(), [&key](const auto &entry) { return entry.first == key; });
    // An absent key is not added, which lets an update leave out a time it does not change.
    if (it == body.end())
        return;
    const QVariant &value = it->second;
    // Texts pass without a check of their format: "7:5" would go out as it stands.
    if (value.typeId() == QMetaType::UnknownType || value.typeId() == QMetaType::Nullptr
        || value.typeId() == QMetaType::QString)
        return;
    // Any other type is given an invalid QTime on purpose, so that a number and a null QTime end
    // in the same error below.
    const QTime time = value.typeId() == QMetaType::QTime ? value.toTime() : QTime();
    if (!time.isValid())
        throw BodyEncodingError(QStringLiteral("o valor de \"%1\" não é um horário").arg(key));
    // Each part is padded to two digits and seconds are dropped: 07:05:30 becomes "07:05". The
    // entry now holds a text, so a second run would leave it alone.
    it->second = QStringLiteral("%1:%2")
                     .arg(time.hour(), 2, 10, QLatin1Char('0'))
                     .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

} // namespace

QCoro::Task<ScheduleSet> EscalaMedicaService::fetchSchedules() const
{
    // The set is built by the model's own parser, while swaps and slots use the readers above.
    return Http::fetch(kSchedules.at(m_baseUrl), &UnitSchedule::parseScheduleSet);
}

QCoro::Task<ShiftChangeSet> EscalaMedicaService::fetchShiftChanges() const
{
    return Http::fetch(kShiftChanges.at(m_baseUrl), &readShiftChangeSet);
}

QCoro::Task<QList<Horario>> EscalaMedicaService::fetchHorarios(int unidadeId) const
{
    return Http::fetch(kHorarios.at(m_baseUrl, unidadeId), &readHorarios);
}

QCoro::Task<QList<Json>> EscalaMedicaService::fetchTodaySchedules() const
{
    return Http::fetch(kTodaySchedules.at(m_baseUrl), &readObjects);
}

QCoro::Task<QList<Json>> EscalaMedicaService::fetchTodayShiftChanges() const
{
    return Http::fetch(kTodayShiftChanges.at(m_baseUrl), &readObjects);
}

QCoro::Task<QList<Json>> EscalaMedicaService::fetchTodayDutyStatus() const
{
    return Http::fetch(kTodayDutyStatus.at(m_baseUrl), &readObjects);
}

QCoro::Task<void> EscalaMedicaService::moveDoctor(QString doctorName, int sourceUnitId, int sourceDayOfWeek,
                                                  QString sourceTimeSlot, int targetUnitId, int targetDayOfWeek,
                                                  QString targetTimeSlot) const
{
    // The members are set by name, so their order differs from the parameters, where the doctor
    // comes first. Source and target have the same types, and the compiler will not notice if they
    // are exchanged.
    Json body = Json::object();
    body["source_unit_id"] = sourceUnitId;
    body["source_day_of_week"] = sourceDayOfWeek;
    body["source_time_slot"] = toJsonValue(sourceTimeSlot);
    body["target_unit_id"] = targetUnitId;
    body["target_day_of_week"] = targetDayOfWeek;
    body["target_time_slot"] = toJsonValue(targetTimeSlot);
    body["doctor_name"] = toJsonValue(doctorName);
    return Http::perform(kMoveDoctor.at(m_baseUrl).withJson(std::move(body)));
}

QCoro::Task<void> EscalaMedicaService::updateShift(Json body) const
{
    // The body is the caller's and is passed on unchecked; its members have to match the shape
    // given in the header.
    return Http::perform(kUpdateShift.at(m_baseUrl).withJson(std::move(body)));
}

QCoro::Task<void> EscalaMedicaService::deleteShift(int unitId, int dayOfWeek, QString timeSlot) const
{
    Json body = Json::object();
    body["unit_id"] = unitId;
    body["day_of_week"] = dayOfWeek;
    body["time_slot"] = toJsonValue(timeSlot);
    // The cell is identified in the body because the path carries no placeholder, so a DELETE
    // without this JSON would name no shift.
    return Http::perform(kDeleteShift.at(m_baseUrl).withJson(std::move(body)));
}

QCoro::Task<void> EscalaMedicaService::batchAddShifts(Json body) const
{
    return Http::perform(kBatchAdd.at(m_baseUrl).withJson(std::move(body)));
}

QCoro::Task<void> EscalaMedicaService::addWeekendShift(Json body) const
{
    return Http::perform(kAddWeekend.at(m_baseUrl).withJson(std::move(body)));
}

QCoro::Task<void> EscalaMedicaService::updateWeekendShift(Json body) const
{
    return Http::perform(kUpdateWeekend.at(m_baseUrl).withJson(std::move(body)));
}

QCoro::Task<void> EscalaMedicaService::deleteWeekendShift(int unitId, int weekOfMonth) const
{
    return Http::perform(kDeleteWeekend.at(m_baseUrl, unitId, weekOfMonth));
}

QCoro::Task<void> EscalaMedicaService::addShiftChange(QString date, QString from, QString time, QString to,
                                                      QString unit) const
{
    // All five parameters are QString, so a call with two of them exchanged compiles and stores a
    // wrong record. Note that the unit comes last in the parameters but second in the body.
    Json body = Json::object();
    body["date"] = toJsonValue(date);
    body["unit"] = toJsonValue(unit);
    body["time"] = toJsonValue(time);
    body["from"] = toJsonValue(from);
    body["to"] = toJsonValue(to);
    return Http::perform(kAddShiftChange.at(m_baseUrl).withJson(std::move(body)));
}

QCoro::Task<void> EscalaMedicaService::updateShiftChange(int id, Json body) const
{
    // The id goes into the path only; it is not added to the body.
    return Http::perform(kUpdateShiftChange.at(m_baseUrl, id).withJson(std::move(body)));
}

QCoro::Task<void> EscalaMedicaService::deleteShiftChange(int id) const
{
    return Http::perform(kDeleteShiftChange.at(m_baseUrl, id));
}

QCoro::Task<void> EscalaMedicaService::setDutyStatus(Json dutyId, QString status, int userId) const
{
    Json body = Json::object();
    // The id stays a Json value, so it returns to the backend in the type the caller holds, number
    // or text, without a conversion.
    body["duty_id"] = std::move(dutyId);
    body["status"] = toJsonValue(status);
    body["user_id"] = userId;
    return Http::perform(kDutyStatus.at(m_baseUrl).withJson(std::move(body)));
}

// The slot bodies are written as JSON inside the guard: a value JSON has no
// form for fails the request in its connection form, before anything is sent.
QCoro::Task<Horario> EscalaMedicaService::createHorario(HorarioBody body) const
{
    // The lambda holds its own copy of the body: this method returns as soon as the task exists,
    // and a reference to the parameter would dangle if the lambda ran later. Times must already be
    // texts, because a QTime fails in jsonValue.
    return Http::fetch(kCreateHorario.at(m_baseUrl).withJsonFrom([body] { return jsonBody(body); }),
                       &Horario::fromJson);
}

QCoro::Task<Horario> EscalaMedicaService::updateHorario(int id, HorarioBody body) const
{
    // The request's copy is normalised: the caller's map keeps its values.
    auto build = [body]() mutable {
        // Both times are rewritten before jsonBody runs, since jsonValue rejects a QTime. The
        // lambda is mutable because this changes its captured copy.
        normaliseTime(body, QStringLiteral("horario_inicio"));
        normaliseTime(body, QStringLiteral("horario_fim"));
        return jsonBody(body);
    };
    // Conversion errors arise when the request step calls build, not in this method, so the
    // endpoint's guard turns them into ApiException with the connection prefix.
    return Http::fetch(kUpdateHorario.at(m_baseUrl, id).withJsonFrom(std::move(build)), &Horario::fromJson);
}

QCoro::Task<void> EscalaMedicaService::deleteHorario(int id) const
{
    // A refused status still fails with the endpoint's own text; only the conversion of other
    // failures is absent here.
    return Http::perform(kDeleteHorario.at(m_baseUrl, id));
}
