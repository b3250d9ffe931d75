/*
 * Holds the form for giving points: the employees offered, the chosen reason, the points as text
 * and the busy flag. Both fixed and typed points end up in m_points, which assign() parses before
 * send() makes the request. Changes of this state are announced by changed().
 */
#include "controllers/ranking/score_assignment_controller.h"

#include "controllers/write.h"
#include "services/ranking/ranking_service.h"
#include "utils/api_constants.h"

namespace {
const QString kFailed = QStringLiteral("Falha ao atribuir pontuação: ");
}

ScoreAssignmentController::ScoreAssignmentController(int assigningUserId, QObject *parent)
    : QObject(parent), m_assigningUserId(assigningUserId)
{
}

void ScoreAssignmentController::loadEmployees() { fetchEmployees(); }

QCoro::Task<> ScoreAssignmentController::fetchEmployees()
{
    m_employees.begin();
    Q_EMIT changed();
    const RankingService service(ApiConstants::baseUrl());
    auto loading = m_employees.load(this, service.getRanking());
    if (!co_await std::move(loading))
        co_return;
    Q_EMIT changed();
}

void ScoreAssignmentController::selectReason(int index)
{
    const QList<ScoreReason> &reasons = ScoreReason::all();
    if (index < 0 || index >= reasons.size())
        return;
    m_reason = index;
    // The points are kept as text even for a fixed reason, so assign() reads one source whatever
    // the reason.
    m_points = reasons.at(index).custom ? QString() : QString::number(reasons.at(index).points);
    Q_EMIT changed();
}

void ScoreAssignmentController::setPointsText(const QString &text)
{
    // Setting the same text again emits nothing, so a field that writes its text back on a redraw
    // starts no loop.
    if (text == m_points)
        return;
    m_points = text;
    Q_EMIT changed();
}

void ScoreAssignmentController::assign(int userId, const QString &justification)
{
    if (m_busy)
        return;
    bool whole = false;
    const int score = m_points.toInt(&whole);
    // An empty text or "2.5" stops here, before m_busy is set, so there is no busy state to undo.
    if (!whole) {
        Q_EMIT feedback({kFailed + QStringLiteral("a pontuação deve ser um número inteiro."), Feedback::Error});
        return;
    }
    send(userId, score, justification);
}

// The justification is taken by value, so the coroutine owns it and can move it into the request.
QCoro::Task<> ScoreAssignmentController::send(int userId, int score, QString justification)
{
    m_busy = true;
    Q_EMIT changed();
    const RankingService service(ApiConstants::baseUrl());
    auto sending = Load::write(this, service.assignScore(m_assigningUserId, std::move(justification), score, userId),
                               {.failure = kFailed, .success = QStringLiteral("Pontuação atribuída com sucesso!")},
                               [this] {
                                   m_busy = false;
                                   Q_EMIT changed();
                               });
    if (co_await std::move(sending))
        Q_EMIT assigned();
}
