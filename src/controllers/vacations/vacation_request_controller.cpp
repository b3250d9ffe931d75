/*
 * Holds the entries of a vacation request form, checks them on submit and sends one request at a
 * time. The employee list comes from a replaceable source, by default the ranking. submit()
 * validates and raises the busy flag, then send() awaits the write, lowers the flag and announces
 * the created vacation. Each change a view must show is followed by changed().
 */
#include "controllers/vacations/vacation_request_controller.h"

#include "controllers/write.h"
#include "services/ranking/ranking_service.h"
#include "utils/api_constants.h"

QCoro::Task<QList<VacationEmployee>> VacationRequestController::rankingEmployees()
{
    // The ranking without a month or a year lists every employee, also
    // those without points, in the backend's order.
    const RankingService ranking(ApiConstants::baseUrl());
    auto loading = ranking.getRanking();
    const QList<RankedUser> users = co_await std::move(loading);
    QList<VacationEmployee> employees;
    employees.reserve(users.size());
    for (const RankedUser &user : users)
        employees.append({user.id, user.name});
    co_return employees;
}

VacationRequestController::VacationRequestController(QDate today, QObject *parent)
    : VacationRequestController(today, &VacationRequestController::rankingEmployees, parent)
{
}

VacationRequestController::VacationRequestController(QDate today, EmployeeSource source, QObject *parent)
    : QObject(parent), m_source(std::move(source)), m_today(today)
{
}

void VacationRequestController::loadEmployees() { runLoad(); }

QCoro::Task<> VacationRequestController::runLoad()
{
    m_employees.begin();
    Q_EMIT changed();
    // A failure is shown where the drop-down would stand.
    auto loading = m_employees.load(this, m_source());
    if (!co_await std::move(loading))
        co_return;
    Q_EMIT changed();
}

void VacationRequestController::setEmployee(std::optional<int> id)
{
    m_employeeId = id;
    // Choosing an employee clears the mark; clearing the choice keeps a mark already set but never
    // raises one, which is left to submit().
    m_employeeMissing = m_employeeMissing && !id;
    Q_EMIT changed();
}

// Sets the field directly, since VacationPeriod::pickStart would move an earlier end along.
void VacationRequestController::pickStart(QDate day)
{
    // The end stays as picked, also when it now lies before the start.
    m_period.start = day;
    m_startMissing = false;
    Q_EMIT changed();
}

void VacationRequestController::pickEnd(QDate day)
{
    m_period.end = day;
    m_endMissing = false;
    Q_EMIT changed();
}

void VacationRequestController::submit()
{
    if (m_busy)
        return;
    // The id must be in the loaded list, not merely set, so a choice that a later load no longer
    // contains counts as missing.
    const bool employeeKnown = m_employeeId && m_employees.isLoaded()
                               && std::any_of(employees().cbegin(), employees().cend(),
                                              [this](const VacationEmployee &e) { return e.id == *m_employeeId; });
    m_employeeMissing = !employeeKnown;
    m_startMissing = !m_period.start;
    m_endMissing = !m_period.end;
    // All three marks are set before this test, so one submit shows every gap. Reversed days have
    // no mark of their own: 10 July to 8 July just stops here, while equal days pass.
    if (m_employeeMissing || m_startMissing || m_endMissing || endBeforeStart()) {
        Q_EMIT changed();
        return;
    }
    // Raised before send() starts, so a further submit() returns at the top until the write has
    // ended.
    m_busy = true;
    Q_EMIT changed();
    // The entries are passed by value, so edits made while the request is on its way don't alter
    // it.
    send(*m_employeeId, *m_period.start, *m_period.end, m_observations);
}

QCoro::Task<> VacationRequestController::send(int userId, QDate start, QDate end, QString observations)
{
    auto sending = Load::write(this, m_service.createVacationRequest(userId, start, end, std::move(observations)),
                               {.failure = QStringLiteral("Erro ao criar solicitação: "),
                                .success = QStringLiteral("Solicitação de férias criada com sucesso!")},
                               [this] {
                                   // Runs on success and refusal alike, before the feedback, so
                                   // listeners already find the form idle.
                                   m_busy = false;
                                   Q_EMIT changed();
                               });
    // The value is filled only for a taken write, so testing the result first makes the
    // dereference valid.
    if (const auto request = co_await std::move(sending))
        Q_EMIT created(*request.value);
}
