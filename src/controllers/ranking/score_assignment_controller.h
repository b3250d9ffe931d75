#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "models/ranking/ranking_model.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// Giving points to one employee on behalf of the assigning user. The
// employees are the unfiltered ranking, loaded once; an empty one is told
// as Empty (nobody to give points to, which the dialog says as it says a
// failed load). Choosing a fixed reason writes its points into the points
// text; the custom reason empties it and lets the user type them. One
// assignment runs at a time (busy from the request until its reply);
// success is reported in green and then by `assigned()`, a failure in red
// ("Falha ao atribuir pontuação: <erro>"), keeping every entry.
//
//     auto *score = new ScoreAssignmentController(assigningUserId, this);
//     connect(score, &ScoreAssignmentController::changed, this, &Dialog::redraw);
//     connect(score, &ScoreAssignmentController::assigned, this, [this] { m_onSuccess(); });
//     score->loadEmployees();
class ScoreAssignmentController : public QObject {
    Q_OBJECT
public:
    using EmployeesState = Load::State;

    explicit ScoreAssignmentController(int assigningUserId, QObject *parent = nullptr);

    int assigningUserId() const { return m_assigningUserId; }
    EmployeesState employeesState() const { return m_employees.state(); }
    const QList<RankedUser> &employees() const { return m_employees.value(); }
    std::optional<int> reasonIndex() const { return m_reason; }
    bool isCustom() const { return m_reason && ScoreReason::all().at(*m_reason).custom; }
    const QString &pointsText() const { return m_points; }
    bool isBusy() const { return m_busy; }

    void loadEmployees();
    // A reason of ScoreReason::all(); a fixed one overwrites the points text.
    void selectReason(int index);
    void setPointsText(const QString &text);
    // Sends the score; the form was validated by the view. A points text that
    // is not a whole number fails like a refused request.
    void assign(int userId, const QString &justification);

Q_SIGNALS:
    void changed();
    void feedback(const Feedback &message);
    void assigned();

private:
    QCoro::Task<> fetchEmployees();
    QCoro::Task<> send(int userId, int score, QString justification);

    int m_assigningUserId;
    Loadable<QList<RankedUser>> m_employees{EmployeesState::Loading, Load::OnFailure::Clear, Load::Empties::Told};
    std::optional<int> m_reason;
    QString m_points;
    bool m_busy = false;
};
