#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "controllers/vacations/vacation_period.h"
#include "services/vacations/vacation_service.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// An employee that a vacation can be requested for.
struct VacationEmployee {
    int id = 0;
    QString name;
};

// The state of the "Agendar Férias" form: the employee list (the whole
// staff, as the unfiltered ranking gives it), the chosen employee, the
// period (the two days as picked: a start picked after the end leaves the
// end where it is) and the observations; and the request itself.
//
//     auto *form = new VacationRequestController(QDate::currentDate(), this);
//     connect(form, &VacationRequestController::created, dialog, &QDialog::accept);
//     form->loadEmployees();
//
// submit() checks the three required entries first: each missing one is
// marked (the view shows "Campo obrigatório") and nothing is sent; without
// a loaded employee list no employee can be chosen, so nothing is sent
// either; an end before the start (endBeforeStart(), which the view says
// as soon as it is so) is not sent until one of the days is picked again. One request at a time: a second submit while one is on its way
// is ignored. Taken: the green "Solicitação de férias criada com sucesso!"
// and created(); refused: the red "Erro ao criar solicitação: <erro>", and
// every entry stays.
class VacationRequestController : public QObject {
    Q_OBJECT
public:
    using EmployeesState = Load::State;
    using EmployeeSource = std::function<QCoro::Task<QList<VacationEmployee>>()>;

    // The staff: the unfiltered ranking (RankingService::getRanking), by name.
    static QCoro::Task<QList<VacationEmployee>> rankingEmployees();

    explicit VacationRequestController(QDate today, QObject *parent = nullptr);
    // Tests and tools hand in their own list.
    VacationRequestController(QDate today, EmployeeSource source, QObject *parent = nullptr);

    void loadEmployees();
    EmployeesState employeesState() const { return m_employees.state(); }
    const QList<VacationEmployee> &employees() const { return m_employees.value(); }
    // The text form of the employee list's failed load.
    const QString &error() const { return m_employees.error(); }

    QDate today() const { return m_today; }
    std::optional<int> employeeId() const { return m_employeeId; }
    void setEmployee(std::optional<int> id);
    const VacationPeriod &period() const { return m_period; }
    void pickStart(QDate day);
    void pickEnd(QDate day);
    // The pickers' ranges: the start from today, the end from the start
    // (today while there is none); both to 1 January 2100.
    QDate startPickerFirst() const { return m_today; }
    QDate endPickerFirst() const { return m_period.start.value_or(m_today); }
    static QDate pickerLast() { return QDate(2100, 1, 1); }
    void setObservations(const QString &text) { m_observations = text; }

    // The end picked lies before the start picked.
    bool endBeforeStart() const { return m_period.start && m_period.end && *m_period.end < *m_period.start; }
    // Set by the last submit and cleared by the entry itself.
    bool employeeMissing() const { return m_employeeMissing; }
    bool startMissing() const { return m_startMissing; }
    bool endMissing() const { return m_endMissing; }

    void submit();
    bool isBusy() const { return m_busy; }

Q_SIGNALS:
    // Anything the form shows changed.
    void changed();
    void created(const VacationEntry &entry);
    void feedback(const Feedback &message);

private:
    QCoro::Task<> runLoad();
    QCoro::Task<> send(int userId, QDate start, QDate end, QString observations);

    VacationService m_service;
    EmployeeSource m_source;
    QDate m_today;
    Loadable<QList<VacationEmployee>> m_employees;
    std::optional<int> m_employeeId;
    VacationPeriod m_period;
    QString m_observations;
    bool m_employeeMissing = false;
    bool m_startMissing = false;
    bool m_endMissing = false;
    bool m_busy = false;
};
