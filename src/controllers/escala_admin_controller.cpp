/*
 * Keeps one schedule set in step with the backend. load() replaces the whole set, moveDoctor()
 * changes it before sending and reloads on refusal, and the dialog changes touch it only after the
 * backend accepted them, by patching one unit or by loading again. The dialog requests run through
 * report(), which turns an exception into a failure() text and a false result; sendBody() and
 * saveDoctors() build on it for requests with a body. Coroutines that use this object after an
 * await check live() first, since it may be gone by then.
 */
#include "controllers/escala_admin_controller.h"

#include "controllers/escala_admin_logic.h"
#include "services/errors.h"
#include "services/http_client.h"
#include "utils/api_constants.h"

EscalaAdminController::EscalaAdminController(QObject *parent)
    : QObject(parent), m_service(ApiConstants::baseUrl()), m_references(new ReferenceData(this))
{
}

bool EscalaAdminController::live(const QPointer<EscalaAdminController> &self)
{
    return self && (!self->m_shown || self->m_shown());
}

// ---------------------------------------------------------------- loading

QCoro::Task<> EscalaAdminController::load()
{
    QPointer<EscalaAdminController> self(this);
    // If a second load() raises the counter from 1 to 2, the first one still holds 1 when its
    // reply arrives; the comparison below then drops it and leaves m_loading to the newer load.
    const int generation = ++m_loadGeneration;
    m_loading = true;
    Q_EMIT changed();

    // The copy lives in the coroutine frame, so the service the request was made through outlasts
    // the wait even if the controller does not.
    const EscalaMedicaService service = m_service;
    QCoro::Task<ScheduleSet> schedules = service.fetchSchedules();
    // The lists the dialogs wait on are asked for again at once.
    m_references->reloadDoctors();
    m_references->reloadUnits();
    Q_EMIT loadStarted(generation);

    std::optional<ScheduleSet> result;
    QString failureText;
    try {
        result = co_await std::move(schedules);
    } catch (const std::exception &e) {
        failureText = errorText(e);
    }
    // live() has to come first: the comparison after it reads a member, which must not happen once
    // the controller is gone.
    if (!live(self) || generation != m_loadGeneration)
        co_return;
    m_loading = false;
    if (result)
        m_schedules = std::move(*result);
    Q_EMIT changed();
    if (!result)
        Q_EMIT notice(QStringLiteral("Erro ao carregar escalas: ") + failureText);
}

// ------------------------------------------------------------------ moves

QCoro::Task<bool> EscalaAdminController::moveDoctor(DoctorDragData drag, int unitId, int day, QString slot)
{
    QPointer<EscalaAdminController> self(this);
    // applyLocalMove() both edits the set and tells whether there was a move to make; on false
    // nothing is announced or sent.
    if (!m_schedules || !EscalaAdmin::applyLocalMove(*m_schedules, drag, unitId, day, slot))
        co_return false;
    Q_EMIT changed();
    const EscalaMedicaService service = m_service;
    try {
        // The source cell is taken from `drag`, because the local set already has the doctor in
        // the new cell.
        co_await service.moveDoctor(drag.doctor.name, drag.unitId, drag.dayOfWeek, drag.timeSlot, unitId, day, slot);
    } catch (const std::exception &e) {
        if (!live(self))
            co_return false;
        const QString error = errorText(e);
        // The backend's state replaces the local move, then the message.
        load();
        Q_EMIT notice(QStringLiteral("Erro ao mover médico: ") + error);
        co_return false;
    }
    // No live() check is needed on success, as nothing of the controller is touched after the
    // await.
    co_return true;
}

// ---------------------------------------------------------------- changes

QCoro::Task<bool> EscalaAdminController::report(QCoro::Task<void> request, QString failurePrefix)
{
    QPointer<EscalaAdminController> self(this);
    try {
        co_await std::move(request);
    } catch (const std::exception &e) {
        // The dialog has closed already: without this the user would take
        // the change for saved.
        if (live(self))
            Q_EMIT failure(failurePrefix + errorText(e));
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> EscalaAdminController::sendBody(QCoro::Task<void> (EscalaMedicaService::*send)(Json) const,
                                                  Json body, QString failurePrefix)
{
    // This awaits the request instead of handing its task back, so that `service` stays alive in
    // this frame until the reply is in.
    const EscalaMedicaService service = m_service;
    QCoro::Task<bool> sending = report((service.*send)(std::move(body)), std::move(failurePrefix));
    co_return co_await std::move(sending);
}

void EscalaAdminController::patchUnit(int unitId, const std::function<bool(UnitSchedule &)> &patch)
{
    if (!m_schedules)
        return;
    // The unit may have left the set while the request was under way; then there is nothing to
    // patch and no redraw.
    if (UnitSchedule *unit = EscalaAdmin::unitById(*m_schedules, unitId); unit && patch(*unit))
        Q_EMIT changed();
}

QCoro::Task<bool> EscalaAdminController::saveDoctors(QCoro::Task<void> (EscalaMedicaService::*send)(Json) const,
                                                     Json body, QString failurePrefix, int unitId,
                                                     PlaceDoctors place)
{
    QPointer<EscalaAdminController> self(this);
    // The doctors are copied out before `body` is moved into the request. The local patch is built
    // from what was sent, not from a reply.
    const Json doctors = body.value("doctors", Json::array());
    QCoro::Task<bool> sending = sendBody(send, std::move(body), std::move(failurePrefix));
    const bool sent = co_await std::move(sending);
    // Returning `sent` keeps the answer true for an accepted change whose owner is no longer
    // shown; only the local patch is skipped.
    if (!sent || !live(self))
        co_return sent;
    QList<DoctorEntry> entries;
    try {
        entries = EscalaAdmin::doctorsFromJson(doctors);
    } catch (const std::exception &) {
        // The backend has already taken the change, so doctors that cannot be read back do not
        // make it a failure; the local cell just stays as it was.
        co_return true;
    }
    patchUnit(unitId, [&](UnitSchedule &unit) { return place(unit, entries); });
    co_return true;
}

QCoro::Task<bool> EscalaAdminController::saveWeeklyCell(int unitId, int day, QString slot, Json doctors)
{
    Json body = Json::object();
    body["unit_id"] = unitId;
    body["day_of_week"] = day;
    body["time_slot"] = stdstr(slot);
    body["doctors"] = std::move(doctors);
    // `day` and `slot` are captured by value because the function runs after the reply, when this
    // call has long returned.
    PlaceDoctors place = [day, slot](UnitSchedule &unit, const QList<DoctorEntry> &entries) {
        unit.schedule.insert(UnitSchedule::cellKey(day, slot), entries);
        return true;
    };
    return saveDoctors(&EscalaMedicaService::updateShift, std::move(body), QStringLiteral("Erro ao salvar plantão: "),
                       unitId, std::move(place));
}

QCoro::Task<bool> EscalaAdminController::emptyWeeklyCell(int unitId, int day, QString slot)
{
    QPointer<EscalaAdminController> self(this);
    const EscalaMedicaService service = m_service;
    QCoro::Task<bool> sending =
        report(service.deleteShift(unitId, day, slot), QStringLiteral("Erro ao remover plantão: "));
    const bool sent = co_await std::move(sending);
    if (!sent || !live(self))
        co_return sent;
    // patchUnit() calls the lambda before it returns, so capturing by reference is enough here,
    // unlike in saveWeeklyCell().
    patchUnit(unitId, [&](UnitSchedule &unit) {
        unit.schedule.insert(UnitSchedule::cellKey(day, slot), {});
        return true;
    });
    Q_EMIT notice(QStringLiteral("Plantão removido com sucesso!"));
    co_return true;
}

QCoro::Task<bool> EscalaAdminController::addBatch(Json body)
{
    QPointer<EscalaAdminController> self(this);
    QCoro::Task<bool> sending = sendBody(&EscalaMedicaService::batchAddShifts, std::move(body),
                                         QStringLiteral("Erro ao adicionar plantões em lote: "));
    const bool sent = co_await std::move(sending);
    // The reload is not awaited: the caller gets its answer while the new schedules are still on
    // their way.
    if (sent && live(self))
        load();
    co_return sent;
}

QCoro::Task<bool> EscalaAdminController::addWeekendRow(int unitId, Json result)
{
    QPointer<EscalaAdminController> self(this);
    // A missing key and a JSON null both count as no week. The order matters, since at() on a
    // missing key would throw.
    if (!result.contains("week_of_month") || result.at("week_of_month").is_null())
        co_return false;
    Json body = Json::object();
    body["unit_id"] = unitId;
    body["week_of_month"] = result.at("week_of_month");
    // A day left out of the dialog's answer is sent as an empty array, so the body has both keys
    // either way.
    body["saturday_doctors"] = result.value("saturday_doctors", Json::array());
    body["sunday_doctors"] = result.value("sunday_doctors", Json::array());
    QCoro::Task<bool> sending = sendBody(&EscalaMedicaService::addWeekendShift, std::move(body),
                                         QStringLiteral("Erro ao adicionar fim de semana: "));
    const bool sent = co_await std::move(sending);
    if (sent && live(self))
        load();
    co_return sent;
}

QCoro::Task<bool> EscalaAdminController::saveWeekendCell(int unitId, int day, int week, Json doctors)
{
    Json body = Json::object();
    body["unit_id"] = unitId;
    body["week_of_month"] = week;
    body["day_of_week"] = day;
    body["doctors"] = std::move(doctors);
    // The result of replaceWeekendCell() is passed on to patchUnit(), which emits changed() only
    // when it is true.
    PlaceDoctors place = [day, week](UnitSchedule &unit, const QList<DoctorEntry> &entries) {
        return EscalaAdmin::replaceWeekendCell(unit, week, day, entries);
    };
    return saveDoctors(&EscalaMedicaService::updateWeekendShift, std::move(body),
                       QStringLiteral("Erro ao salvar fim de semana: "), unitId, std::move(place));
}

QCoro::Task<bool> EscalaAdminController::deleteWeekendRow(int unitId, int week)
{
    QPointer<EscalaAdminController> self(this);
    const EscalaMedicaService service = m_service;
    QCoro::Task<bool> sending =
        report(service.deleteWeekendShift(unitId, week), QStringLiteral("Erro ao remover fim de semana: "));
    const bool sent = co_await std::move(sending);
    // After a refusal report() has already dealt with the failure text, so only the false is
    // passed on, with no patch and no success notice.
    if (!sent || !live(self))
        co_return sent;
    patchUnit(unitId, [&](UnitSchedule &unit) {
        EscalaAdmin::removeWeekendRows(unit, week);
        return true;
    });
    Q_EMIT notice(QStringLiteral("Fim de semana removido com sucesso!"));
    co_return true;
}
