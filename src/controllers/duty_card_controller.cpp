#include "controllers/duty_card_controller.h"

#include "providers/user_profile_provider.h"
#include "services/errors.h"
#include "utils/api_constants.h"

DutyCardController::DutyCardController(UserProfileProvider *profiles, Clock clock, QObject *parent)
    : QObject(parent), m_profiles(profiles),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); })),
      m_service(ApiConstants::baseUrl())
{
}

DutyCardController::View DutyCardController::view() const
{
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
    return DutyCard::ShiftTime::fromString(DutyCard::shiftOf(model.shiftLine), at.date()).isRunning(at);
}

bool DutyCardController::mayAct() const
{
    return DutyCard::mayAct(m_profiles ? m_profiles->userProfile() : std::nullopt);
}

QDateTime DutyCardController::now() const { return m_clock(); }

void DutyCardController::refreshDutyData()
{
    const int generation = ++m_generation;
    m_loading = true;
    Q_EMIT changed();
    runRefresh(generation);
}

QCoro::Task<> DutyCardController::runRefresh(int generation)
{
    QPointer<DutyCardController> self(this);
    // The three requests go out together; the card waits for all of them.
    QCoro::Task<QList<Json>> schedulesTask = m_service.fetchTodaySchedules();
    QCoro::Task<QList<Json>> swapsTask = m_service.fetchTodayShiftChanges();
    QCoro::Task<QList<Json>> statusesTask = m_service.fetchTodayDutyStatus();
    QList<Json> rows;
    QList<Json> swaps;
    QList<Json> statuses;
    std::optional<QString> failure;
    try {
        rows = co_await std::move(schedulesTask);
    } catch (const std::exception &e) {
        failure = ::errorText(e);
    }
    try {
        swaps = co_await std::move(swapsTask);
    } catch (const std::exception &e) {
        if (!failure)
            failure = ::errorText(e);
    }
    try {
        statuses = co_await std::move(statusesTask);
    } catch (const std::exception &e) {
        if (!failure)
            failure = ::errorText(e);
    }
    if (!self || generation != m_generation)
        co_return;
    m_loading = false;
    if (failure) {
        m_settled = Settled::Failed;
        m_error = *failure;
    } else {
        m_settled = Settled::Loaded;
        m_rows = std::move(rows);
        m_swaps = std::move(swaps);
        m_statuses = std::move(statuses);
    }
    Q_EMIT changed();
}

void DutyCardController::tapChip(const QString &chip)
{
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
    QPointer<DutyCardController> self(this);
    std::optional<QString> failure;
    try {
        Json id(dutyId.toStdString());
        QCoro::Task<void> request = m_service.setDutyStatus(std::move(id), status, profile->id);
        co_await std::move(request);
    } catch (const std::exception &e) {
        failure = ::errorText(e);
    }
    if (!self)
        co_return;
    if (failure) {
        // The row stays as it was; the person learns that nothing changed.
        Q_EMIT feedback({QStringLiteral("Erro ao atualizar status: ") + *failure, Feedback::Error});
        co_return;
    }
    refreshDutyData();
    if (status == DutyCard::confirmed)
        Q_EMIT feedback({shownName + QStringLiteral(" confirmado(a)."), Feedback::Success});
    else
        Q_EMIT feedback({shownName + QStringLiteral(" encerrado(a)."), Feedback::Error});
}
