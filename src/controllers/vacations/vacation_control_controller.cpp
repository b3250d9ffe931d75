/*
 * Backs a table of vacations filtered by year and department, together with the decisions and date
 * changes sent for its rows. Each public action starts a coroutine and returns at once, so results
 * arrive later through the signals. Changing a filter stores it and reloads; a write reloads only
 * once it was taken, so the rows shown come from the service rather than from local edits.
 */
#include "controllers/vacations/vacation_control_controller.h"

#include "controllers/write.h"
#include "providers/user_profile_provider.h"
#include "services/admin/organisation_service.h"

VacationControlController::VacationControlController(UserProfileProvider *profiles, int currentYear, QObject *parent)
    : QObject(parent), m_profiles(profiles), m_currentYear(currentYear), m_year(currentYear)
{
}

bool VacationControlController::isManagerRole(const UserProfileProvider *profiles)
{
    if (!profiles || !profiles->userProfile())
        return false;
    const UserRole role = profiles->userProfile()->cargo;
    return role == UserRole::admin || role == UserRole::master || role == UserRole::gerente;
}

// m_profiles is a QPointer, so once the provider is destroyed this passes null and the answer
// becomes false.
bool VacationControlController::isManager() const { return isManagerRole(m_profiles.data()); }

bool VacationControlController::offersActions(const QString &status)
{
    return status == VacationStatus::requested;
}

void VacationControlController::start()
{
    loadDepartments();
    reload();
}

void VacationControlController::reload() { loadTable(); }

QList<int> VacationControlController::yearChoices() const
{
    QList<int> years;
    // Counted from m_currentYear, not m_year, so choosing another year doesn't shift the list:
    // 2025 gives 2020 to 2030, both included.
    for (int year = m_currentYear - 5; year <= m_currentYear + 5; ++year)
        years.append(year);
    return years;
}

void VacationControlController::setYear(int year)
{
    m_year = year;
    reload();
}

void VacationControlController::setDepartment(std::optional<int> departmentId)
{
    m_departmentId = departmentId;
    reload();
}

QCoro::Task<> VacationControlController::loadTable()
{
    m_entries.begin();
    // Emitted before the request is awaited, so that views can redraw for the load that has just
    // begun.
    Q_EMIT changed();
    // A failure is shown in place of the table ("Erro ao carregar dados: …").
    auto loading = m_entries.load(this, m_service.fetchVacations(m_departmentId, m_year));
    if (!co_await std::move(loading))
        co_return;
    Q_EMIT changed();
}

QCoro::Task<> VacationControlController::loadDepartments()
{
    // A failed list only hides the filter: the table keeps every department.
    auto loading = m_departments.load(this, OrganisationService::getDepartamentos());
    if (!co_await std::move(loading))
        co_return;
    Q_EMIT departmentsChanged();
}

void VacationControlController::decide(int id, const QString &status)
{
    if (m_deciding.contains(id))
        return;
    // Marked before sending, so a second decide() for the same id returns above while other ids
    // still go through.
    m_deciding.insert(id);
    sendDecision(id, status);
}

QCoro::Task<> VacationControlController::sendDecision(int id, QString status)
{
    // The lambda frees the id whether the write was taken or refused, and before any feedback is
    // emitted, so a refused decision can be tried again. It is skipped once the controller is
    // gone, as `this` would then dangle.
    auto sending = Load::write(this, m_service.updateVacationStatus(id, std::move(status)),
                               {.failure = QStringLiteral("Erro ao atualizar status: ")},
                               [this, id] { m_deciding.remove(id); });
    if (co_await std::move(sending))
        reload();
}

void VacationControlController::changeDates(int id, QDate start, QDate end)
{
    sendDates(id, start, end);
}

QCoro::Task<> VacationControlController::sendDates(int id, QDate start, QDate end)
{
    auto sending = Load::write(this, m_service.updateVacationRequest(id, start, end),
                               {.failure = QStringLiteral("Erro ao atualizar datas: "),
                                .success = QStringLiteral("Datas da solicitação atualizadas com sucesso!")});
    if (co_await std::move(sending))
        reload();
}
