/*
 * Keeps today's duty rows, swaps and statuses and derives what the card shows from them on demand.
 * refreshDutyData() raises the loading flag and starts a coroutine that fetches the three lists
 * together and stores them only when all three were read. The chips, the counter and the models
 * are then computed from the stored lists, the last two with the selected unit. Confirming or
 * ending a duty sends a status and, once accepted, runs the same refresh instead of editing a row
 * locally.
 */
#include "controllers/duty_card_controller.h"

#include "providers/user_profile_provider.h"
#include "utils/api_constants.h"

// An empty `clock` falls back to the system time; models() and isRunning() both take their moment
// from it through now().
DutyCardController::DutyCardController(UserProfileProvider *profiles, Clock clock, QObject *parent)
    : QObject(parent), m_profiles(profiles),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); })),
      m_service(ApiConstants::baseUrl())
{
}

DutyCardController::View DutyCardController::view() const
{
    // With a unit selected, a reload keeps the last settled view up: loading after Settled::Loaded
    // still gives Content, while without a selection it gives Progress. Before the first load has
    // settled, Progress is given either way.
    if ((m_loading && !m_selectedUnit) || m_settled == Settled::None)
        return View::Progress;
    return m_settled == Settled::Failed ? View::Error : View::Content;
}

QStringList DutyCardController::chips() const
{
    return m_rows.isEmpty() ? QStringList() : DutyCard::unitChips(m_rows);
}

QString DutyCardController::selectedChip() const { return m_selectedUnit.value_or(DutyCard::allUnitsChip); }

DutyCard::Counter DutyCardController::counter() const
{
    return DutyCard::counter(m_rows, m_statuses, m_selectedUnit);
}

QList<DutyCard::DutyViewModel> DutyCardController::models() const
{
    // One moment serves the whole list, so no two rows are judged against different times.
    const QDateTime at = now();
    QList<DutyCard::DutyViewModel> models;
    for (const Json &row : m_rows) {
        DutyCard::DutyViewModel m = DutyCard::viewModel(row, m_swaps, m_statuses, at);
        if (!m_selectedUnit || m.unit == *m_selectedUnit)
            models << std::move(m);
    }
    return models;
}

bool DutyCardController::isRunning(const DutyCard::DutyViewModel &model) const
{
    const QDateTime at = now();
    // The shift is read back from the model's shiftLine and placed on the date of `at`. Using the
    // same `at` twice keeps a midnight between two clock reads from splitting the date from the
    // time.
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

namespace {

// Today's three lists, each read or failed on its own.
struct TodayLists {
    Load::Outcome<QList<Json>> rows;
    Load::Outcome<QList<Json>> swaps;
    Load::Outcome<QList<Json>> statuses;
};

// `service` is taken by value, so the coroutine frame holds its own copy while the requests are
// awaited.
QCoro::Task<TodayLists> fetchToday(EscalaMedicaService service)
{
    // The three requests go out together; the card waits for all of them.
    QCoro::Task<Load::Outcome<QList<Json>>> rows = Load::attempt(service.fetchTodaySchedules());
    QCoro::Task<Load::Outcome<QList<Json>>> swaps = Load::attempt(service.fetchTodayShiftChanges());
    QCoro::Task<Load::Outcome<QList<Json>>> statuses = Load::attempt(service.fetchTodayDutyStatus());
    TodayLists today;
    today.rows = co_await std::move(rows);
    today.swaps = co_await std::move(swaps);
    today.statuses = co_await std::move(statuses);
    co_return today;
}

} // namespace

QCoro::Task<> DutyCardController::runRefresh()
{
    auto loading = Load::latest(this, m_loads, fetchToday(m_service));
    auto outcome = co_await std::move(loading);
    // Without an outcome the coroutine leaves before it touches any member, m_loading included.
    if (!outcome)
        co_return;
    m_loading = false;
    // The first failure in request order is the one told.
    std::optional<QString> failure;
    // The outcome of the whole fetch has to be tested first, because the branches after it read
    // through its value.
    if (outcome->failed())
        failure = outcome->error;
    else if (outcome->value->rows.failed())
        failure = outcome->value->rows.error;
    else if (outcome->value->swaps.failed())
        failure = outcome->value->swaps.error;
    else if (outcome->value->statuses.failed())
        failure = outcome->value->statuses.error;
    // If only the swaps fail, the rows and statuses just read are dropped too: the three old lists
    // stay, view() gives Error and chips() still offers the old units.
    if (failure) {
        m_settled = Settled::Failed;
        m_error = *failure;
    } else {
        TodayLists &today = *outcome->value;
        m_settled = Settled::Loaded;
        m_rows = std::move(*today.rows.value);
        m_swaps = std::move(*today.swaps.value);
        m_statuses = std::move(*today.statuses.value);
    }
    Q_EMIT changed();
}

void DutyCardController::tapChip(const QString &chip)
{
    // A second tap on the selected unit clears the filter, as the all-units chip does; a tap on a
    // different unit replaces it.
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
    // The profile's id goes out with the status, so without a profile nothing is sent and no
    // message appears.
    if (!profile)
        co_return;
    Json id(dutyId.toStdString());
    auto setting = Load::run(this, m_service.setDutyStatus(std::move(id), status, profile->id));
    const auto outcome = co_await std::move(setting);
    if (!outcome)
        co_return;
    if (outcome->failed()) {
        // The row stays as it was; the person learns that nothing changed.
        Q_EMIT feedback({QStringLiteral("Erro ao atualizar status: ") + outcome->error, Feedback::Error});
        co_return;
    }
    // The refresh is only started here; the message below does not wait for the new lists.
    refreshDutyData();
    if (status == DutyCard::confirmed)
        Q_EMIT feedback({shownName + QStringLiteral(" confirmado(a)."), Feedback::Success});
    else
        Q_EMIT feedback({shownName + QStringLiteral(" encerrado(a)."), Feedback::Error});
}
