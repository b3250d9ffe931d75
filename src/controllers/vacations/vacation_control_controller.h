#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "models/catalogue_entry.h"
#include "services/vacations/vacation_service.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <optional>

class UserProfileProvider;

// The vacation control table: one year's vacations, optionally of one
// department, and what managers do with them.
//
//     auto *control = new VacationControlController(profiles, QDate::currentDate().year(), this);
//     connect(control, &VacationControlController::changed, this, &Screen::redraw);
//     control->start();   // the departments once, then the table
//
// Managers are the roles admin, master and gerente (not coordenador; nobody
// without a profile). Only a status of exactly "solicitada" can be
// approved, rejected or re-dated. Every change of year or department, and
// every change the backend took, loads the table again. A refused decision
// is the red "Erro ao atualizar status: <erro>" and nothing reloads; a
// refused change of dates the red "Erro ao atualizar datas: <erro>"; an
// accepted one the green "Datas da solicitação atualizadas com sucesso!".
class VacationControlController : public QObject {
    Q_OBJECT
public:
    using State = Load::State;
    using DepartmentsState = Load::State;

    VacationControlController(UserProfileProvider *profiles, int currentYear, QObject *parent = nullptr);

    static bool isManagerRole(const UserProfileProvider *profiles);
    // "solicitada", exactly.
    static bool offersActions(const QString &status);

    void start();
    // Loads the table again for the year and department chosen.
    void reload();

    bool isManager() const;
    // Empty: the year (and department) has no vacation.
    State state() const { return m_entries.state(); }
    // The text form of the table's failed load.
    const QString &error() const { return m_entries.error(); }
    const QList<VacationEntry> &entries() const { return m_entries.value(); }

    DepartmentsState departmentsState() const { return m_departments.state(); }
    const QList<CatalogueEntry> &departments() const { return m_departments.value(); }
    std::optional<int> departmentId() const { return m_departmentId; }
    // No value: every department.
    void setDepartment(std::optional<int> departmentId);

    int year() const { return m_year; }
    // The years offered: five before the current one to five after it.
    QList<int> yearChoices() const;
    void setYear(int year);

    // Decides a requested vacation ("aprovada" or "rejeitada"); one decision
    // per vacation at a time.
    void decide(int id, const QString &status);
    void changeDates(int id, QDate start, QDate end);

Q_SIGNALS:
    // The table's state or entries changed.
    void changed();
    void departmentsChanged();
    void feedback(const Feedback &message);

private:
    QCoro::Task<> loadTable();
    QCoro::Task<> loadDepartments();
    QCoro::Task<> sendDecision(int id, QString status);
    QCoro::Task<> sendDates(int id, QDate start, QDate end);

    QPointer<UserProfileProvider> m_profiles;
    VacationService m_service;
    const int m_currentYear;
    int m_year;
    std::optional<int> m_departmentId;
    Loadable<QList<VacationEntry>> m_entries{State::Loading, Load::OnFailure::Clear, Load::Empties::Told};
    Loadable<QList<CatalogueEntry>> m_departments;
    QSet<int> m_deciding;
};
