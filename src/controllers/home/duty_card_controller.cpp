/*
 * Holds the state of today's duty card and derives what is drawn from it on request. A refresh
 * brings schedules, swaps and statuses as one value, so the lists shown belong to the same
 * refresh. The chosen unit is kept apart from that value and only filters it, and a successful
 * status change starts a new refresh instead of editing the lists. Listeners are told by changed()
 * and read the getters again.
 */
#include "controllers/home/duty_card_controller.h"

#include "controllers/write.h"
#include "providers/user_profile_provider.h"
#include "utils/api_constants.h"

#include <exception>

// An empty clock is replaced here, so now() can call m_clock without checking it.
DutyCardController::DutyCardController(UserProfileProvider *profiles, Clock clock, QObject *parent)
    : QObject(parent), m_profiles(profiles),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); })),
      m_service(ApiConstants::baseUrl())
{
}

DutyCardController::View DutyCardController::view() const
{
    // Without a chosen unit each refresh shows the ring. With one, the result of the previous
    // refresh stays visible, be it lists or an error. Before any refresh has ended there is
    // nothing to show, so the ring appears in either case.
    if ((m_loading && !m_selectedUnit) || m_today.state() == Load::State::Idle)
        return View::Progress;
    return m_today.hasFailed() ? View::Error : View::Content;
}

QStringList DutyCardController::chips() const
{
    // unitChips() puts the "Todas" chip first even for no rows, so the empty case is handled here.
    return rows().isEmpty() ? QStringList() : DutyCard::unitChips(rows());
}

QString DutyCardController::selectedChip() const { return m_selectedUnit.value_or(DutyCard::allUnitsChip); }

DutyCard::Counter DutyCardController::counter() const
{
    return DutyCard::counter(rows(), statuses(), m_selectedUnit);
}

QList<DutyCard::DutyViewModel> DutyCardController::models() const
{
    // One moment is taken for the whole list, so elapsed times in different lines agree with each
    // other.
    const QDateTime at = now();
    QList<DutyCard::DutyViewModel> models;
    for (const Json &row : rows()) {
        DutyCard::DutyViewModel m = DutyCard::viewModel(row, swaps(), statuses(), at);
        if (!m_selectedUnit || m.unit == *m_selectedUnit)
            models << std::move(m);
    }
    return models;
}

bool DutyCardController::isRunning(const DutyCard::DutyViewModel &model) const
{
    const QDateTime at = now();
    // The model carries the shift only inside its display line, so the hours are cut out of that
    // text and placed on today's date.
    return DutyCard::ShiftTime::fromString(DutyCard::shiftOf(model.shiftLine), at.date()).isRunning(at);
}

bool DutyCardController::mayAct() const
{
    return DutyCard::mayAct(m_profiles ? m_profiles->userProfile() : std::nullopt);
}

QDateTime DutyCardController::now() const { return m_clock(); }

void DutyCardController::refreshDutyData()
{
    m_loading = true;
    Q_EMIT changed();
    runRefresh();
}

// The three requests go out together and the refresh waits for all of them;
// the first failure in request order is the one told.
QCoro::Task<DutyCardController::Today> DutyCardController::fetchToday(EscalaMedicaService service)
{
    // A task starts when its function is called, so all three requests are under way before the
    // first wait. The service is a by-value parameter and lives as long as this coroutine.
    QCoro::Task<QList<Json>> rows = service.fetchTodaySchedules();
    QCoro::Task<QList<Json>> swaps = service.fetchTodayShiftChanges();
    QCoro::Task<QList<Json>> statuses = service.fetchTodayDutyStatus();
    Today today;
    std::exception_ptr failure;
    // Errors are held back so that the remaining replies are still awaited. If swaps and statuses
    // both fail, the swaps' error is kept, because a later one is stored only while none is held.
    try {
        today.rows = co_await std::move(rows);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        today.swaps = co_await std::move(swaps);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    try {
        today.statuses = co_await std::move(statuses);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return today;
}

QCoro::Task<> DutyCardController::runRefresh()
{
    auto loading = m_today.load(this, fetchToday(m_service));
    // A refresh overtaken by a newer one leaves here with m_loading still true, since the flag now
    // belongs to the newer one.
    if (!co_await std::move(loading))
        co_return;
    m_loading = false;
    Q_EMIT changed();
}

void DutyCardController::tapChip(const QString &chip)
{
    // With "UTI" chosen, pressing "UTI" clears the choice, while pressing another unit replaces it
    // directly.
    if (chip == selectedChip() || chip == DutyCard::allUnitsChip)
        m_selectedUnit.reset();
    else
        m_selectedUnit = chip;
    Q_EMIT changed();
}

void DutyCardController::confirmPresence(const DutyCard::DutyViewModel &model)
{
    runStatus(model.dutyId, DutyCard::confirmed, model.shownName);
}

void DutyCardController::endDuty(const DutyCard::DutyViewModel &model)
{
    runStatus(model.dutyId, DutyCard::ended, model.shownName);
}

QCoro::Task<> DutyCardController::runStatus(QString dutyId, QString status, QString shownName)
{
    const std::optional<UserProfile> profile = m_profiles ? m_profiles->userProfile() : std::nullopt;
    if (!profile)
        co_return;
    Json id(dutyId.toStdString());
    // A refusal leaves the row as it was; the person learns that nothing
    // changed.
    auto setting = Load::write(this, m_service.setDutyStatus(std::move(id), status, profile->id),
                               {.failure = QStringLiteral("Erro ao atualizar status: ")});
    if (!co_await std::move(setting))
        co_return;
    // This only starts the reload, so the message below is emitted without waiting for the new
    // lists.
    refreshDutyData();
    if (status == DutyCard::confirmed)
        Q_EMIT feedback({shownName + QStringLiteral(" confirmado(a)."), Feedback::Success});
    else
        Q_EMIT feedback({shownName + QStringLiteral(" encerrado(a)."), Feedback::Error});
}
