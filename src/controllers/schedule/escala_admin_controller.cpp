/*
 * Holds the schedule editor's data and turns each of its edits into a request followed by a local
 * patch or a full reload. The dialog edits build a Change, which runChange applies once the
 * request has succeeded, while a dragged doctor is moved in the set first and sent afterwards.
 * Both paths work on the one set in m_schedules, which load() replaces, so the set is looked up
 * again after a wait instead of being held across it.
 */
#include "controllers/schedule/escala_admin_controller.h"

#include "controllers/schedule/escala_admin_logic.h"
#include "controllers/write.h"
#include "utils/api_constants.h"

EscalaAdminController::EscalaAdminController(QObject *parent)
    : QObject(parent), m_service(ApiConstants::baseUrl()), m_references(new ReferenceData(this))
{
    // Both signals end in the same one, so a listener has to ask listsState which list is ready.
    connect(m_references, &ReferenceData::doctorsSettled, this, &EscalaAdminController::listsSettled);
    connect(m_references, &ReferenceData::unitsSettled, this, &EscalaAdminController::listsSettled);
}

Load::State EscalaAdminController::listsState(Lists lists) const
{
    const Load::State doctors = m_references->doctorsState();
    const Load::State units = m_references->unitsState();
    switch (lists) {
    case Lists::Doctors:
        return doctors;
    case Lists::Units:
        return units;
    case Lists::Both:
        break;
    }
    // Failure is tested first: doctors Failed with units still Loading gives Failed, not Loading.
    if (doctors == Load::State::Failed || units == Load::State::Failed)
        return Load::State::Failed;
    if (doctors == Load::State::Loaded && units == Load::State::Loaded)
        return Load::State::Loaded;
    return Load::State::Loading;
}

// ---------------------------------------------------------------- loading

namespace {

// The set as the holder keeps it: present once a load brought one.
QCoro::Task<std::optional<ScheduleSet>> present(QCoro::Task<ScheduleSet> schedules)
{
    // The conversion to optional happens here, because m_schedules holds an optional set while the
    // service's task gives a plain one.
    co_return co_await std::move(schedules);
}

} // namespace

void EscalaAdminController::load() { runLoad(); }

QCoro::Task<> EscalaAdminController::runLoad()
{
    // The loading flag has to be set before changed(), or the redraw would still show the earlier
    // state.
    m_schedules.begin();
    Q_EMIT changed();

    QCoro::Task<ScheduleSet> schedules = m_service.fetchSchedules();
    // Started here but awaited only further down. QCoro tasks run from the call up to their first
    // suspension, so the schedules and both lists are fetched side by side instead of one after
    // another.
    auto loading = m_schedules.load(this, present(std::move(schedules)));
    // The lists the dialogs wait on are asked for again at once.
    m_references->reloadDoctors();
    m_references->reloadUnits();
    Q_EMIT loadStarted(++m_loadsStarted);

    if (!co_await std::move(loading))
        co_return;
    // Emitted for a failure too, since the loading flag has ended either way; the message follows
    // the redraw.
    Q_EMIT changed();
    if (m_schedules.hasFailed())
        Q_EMIT feedback({QStringLiteral("Erro ao carregar escalas: ") + m_schedules.error(), Feedback::Plain});
}

// ------------------------------------------------------------------ moves

void EscalaAdminController::moveDoctor(const DoctorDragData &drag, int unitId, int day, const QString &slot)
{
    // A reference, so applyLocalMove edits the held set itself. The test for a set comes first
    // because the move dereferences it.
    std::optional<ScheduleSet> &set = m_schedules.value();
    if (!set || !EscalaAdmin::applyLocalMove(*set, drag, unitId, day, slot))
        return;
    Q_EMIT changed();
    runMove(drag, unitId, day, slot);
}

// The drag data and the slot are copies: the caller's references may be gone by the time the reply
// arrives.
QCoro::Task<> EscalaAdminController::runMove(DoctorDragData drag, int unitId, int day, QString slot)
{
    QCoro::Task<void> request =
        m_service.moveDoctor(drag.doctor.name, drag.unitId, drag.dayOfWeek, drag.timeSlot, unitId, day, slot);
    auto sending = Load::run(this, std::move(request));
    const auto outcome = co_await std::move(sending);
    // Success needs nothing more, as the set already shows the move.
    if (!outcome || !outcome->failed())
        co_return;
    // The backend's state replaces the local move, then the message.
    load();
    Q_EMIT feedback({QStringLiteral("Erro ao mover médico: ") + outcome->error, Feedback::Plain});
}

// ---------------------------------------------------------------- changes

QCoro::Task<> EscalaAdminController::runChange(QCoro::Task<void> request, Change change)
{
    // The dialog has closed already: without the failure told the user
    // would take the change for saved.
    auto sending = Load::write(this, std::move(request), {.failure = change.failurePrefix});
    if (!co_await std::move(sending))
        co_return;
    // A reload makes a patch pointless, so `patch` and `successText` are ignored when this flag is
    // set.
    if (change.reload) {
        load();
        co_return;
    }
    // Fetched after the wait because a load may have replaced the set meanwhile; a unit pointer
    // taken before it could dangle. If the unit is no longer there the patch is skipped, but the
    // success text is still sent.
    std::optional<ScheduleSet> &set = m_schedules.value();
    if (change.patch && set) {
        if (UnitSchedule *unit = EscalaAdmin::unitById(*set, change.unitId); unit && change.patch(*unit))
            Q_EMIT changed();
    }
    if (!change.successText.isEmpty())
        Q_EMIT feedback({change.successText, Feedback::Plain});
}

void EscalaAdminController::sendBody(Send send, Json body, Change change)
{
    // `send` is a pointer to a service method, which lets the edits with a JSON body share this
    // one path.
    runChange((m_service.*send)(std::move(body)), std::move(change));
}

void EscalaAdminController::saveDoctors(Send send, Json body, QString failurePrefix, int unitId, PlaceDoctors place)
{
    // Copied out before the body is moved into the request below. The patch later shows these
    // doctors, the ones sent, and a body without the field counts as an empty list.
    const Json doctors = body.value("doctors", Json::array());
    Change change;
    change.failurePrefix = std::move(failurePrefix);
    change.unitId = unitId;
    // Runs only after the reply, long after this method returned, so it captures by value. Giving
    // false suppresses changed().
    change.patch = [doctors, place = std::move(place)](UnitSchedule &unit) {
        QList<DoctorEntry> entries;
        try {
            entries = EscalaAdmin::doctorsFromJson(doctors);
        } catch (const std::exception &) {
            return false;   // taken, but not in a form the grid shows: left as it was
        }
        return place(unit, entries);
    };
    sendBody(send, std::move(body), std::move(change));
}

void EscalaAdminController::saveWeeklyCell(int unitId, int day, const QString &slot, const Json &doctors)
{
    Json body = Json::object();
    body["unit_id"] = unitId;
    body["day_of_week"] = day;
    body["time_slot"] = stdstr(slot);
    body["doctors"] = doctors;
    // Stores the whole list under the cell's key, so the cell ends up with exactly the doctors
    // that were sent.
    PlaceDoctors place = [day, slot](UnitSchedule &unit, const QList<DoctorEntry> &entries) {
        unit.schedule.insert(UnitSchedule::cellKey(day, slot), entries);
        return true;
    };
    saveDoctors(&EscalaMedicaService::updateShift, std::move(body), QStringLiteral("Erro ao salvar plantão: "), unitId,
                std::move(place));
}

void EscalaAdminController::emptyWeeklyCell(int unitId, int day, const QString &slot)
{
    Change change;
    change.failurePrefix = QStringLiteral("Erro ao remover plantão: ");
    change.unitId = unitId;
    // The cell keeps its key and gets an empty list; the key is not taken out of the map.
    change.patch = [day, slot](UnitSchedule &unit) {
        unit.schedule.insert(UnitSchedule::cellKey(day, slot), {});
        return true;
    };
    change.successText = QStringLiteral("Plantão removido com sucesso!");
    runChange(m_service.deleteShift(unitId, day, slot), std::move(change));
}

void EscalaAdminController::addBatch(const Json &body)
{
    Change change;
    change.failurePrefix = QStringLiteral("Erro ao adicionar plantões em lote: ");
    // No patch and no unit id are needed: runChange returns after the reload, before it would use
    // them.
    change.reload = true;
    sendBody(&EscalaMedicaService::batchAddShifts, body, std::move(change));
}

void EscalaAdminController::addWeekendRow(int unitId, const Json &result)
{
    // `contains` has to come first, since `at` throws for a missing key. A null week counts as no
    // week.
    if (!result.contains("week_of_month") || result.at("week_of_month").is_null())
        return;
    Json body = Json::object();
    body["unit_id"] = unitId;
    body["week_of_month"] = result.at("week_of_month");
    // A day missing from the dialog's answer is sent as an empty array, so the body has both days
    // in every case.
    body["saturday_doctors"] = result.value("saturday_doctors", Json::array());
    body["sunday_doctors"] = result.value("sunday_doctors", Json::array());
    Change change;
    change.failurePrefix = QStringLiteral("Erro ao adicionar fim de semana: ");
    change.reload = true;
    sendBody(&EscalaMedicaService::addWeekendShift, std::move(body), std::move(change));
}

void EscalaAdminController::saveWeekendCell(int unitId, int day, int week, const Json &doctors)
{
    Json body = Json::object();
    body["unit_id"] = unitId;
    body["week_of_month"] = week;
    body["day_of_week"] = day;
    body["doctors"] = doctors;
    // Gives false when the unit has no row for the week, in which case nothing is redrawn. The
    // patch fills an existing row and does not add one.
    PlaceDoctors place = [day, week](UnitSchedule &unit, const QList<DoctorEntry> &entries) {
        return EscalaAdmin::replaceWeekendCell(unit, week, day, entries);
    };
    saveDoctors(&EscalaMedicaService::updateWeekendShift, std::move(body),
                QStringLiteral("Erro ao salvar fim de semana: "), unitId, std::move(place));
}

void EscalaAdminController::deleteWeekendRow(int unitId, int week)
{
    Change change;
    change.failurePrefix = QStringLiteral("Erro ao remover fim de semana: ");
    change.unitId = unitId;
    // Gives true even when no row matched, so the screen is redrawn after each accepted deletion
    // whose unit is found.
    change.patch = [week](UnitSchedule &unit) {
        EscalaAdmin::removeWeekendRows(unit, week);
        return true;
    };
    change.successText = QStringLiteral("Fim de semana removido com sucesso!");
    runChange(m_service.deleteWeekendShift(unitId, week), std::move(change));
}

bool EscalaAdminController::reportListsFailure()
{
    // The doctors are tested first and the method returns at once, so a failure of both lists
    // gives one message, the doctors' one.
    if (m_references->doctorsState() == ReferenceData::State::Failed) {
        Q_EMIT feedback({QStringLiteral("Erro ao carregar médicos: ") + m_references->doctorsError(), Feedback::Error});
        return true;
    }
    if (m_references->unitsState() == ReferenceData::State::Failed) {
        Q_EMIT feedback({QStringLiteral("Erro ao carregar unidades: ") + m_references->unitsError(), Feedback::Error});
        return true;
    }
    return false;
}
