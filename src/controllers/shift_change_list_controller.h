#pragma once

#include "controllers/feedback.h"
#include "controllers/load.h"
#include "models/shift_change_request_model.h"
#include "models/usuario_perfil_model.h"
#include "services/shift_change_service.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <optional>

class UserProfileProvider;

// What both shift-swap request screens share: the list of requests with its
// load (loading, failed with its text, empty with its text, loaded) and the
// sending of a decision on one request. ShiftChangeRequestsController and
// RhShiftChangeController say whose list it is and who may decide.
//
// Each load replaces the one before: a load that a later one overtook
// changes nothing. After an accepted decision the list loads again.
class ShiftChangeListController : public QObject {
    Q_OBJECT
public:
    enum class State { Loading, Failed, Empty, Loaded };

    State state() const { return m_state; }
    bool isLoading() const { return m_state == State::Loading; }
    // "Erro ao carregar solicitações: <erro>" or the empty list's text; empty
    // while loading or loaded.
    const QString &message() const { return m_message; }
    // The requests of the last load, in the order received.
    const QList<ShiftChangeRequest> &requests() const { return m_requests; }
    // The status being sent for this request while its decision is on its way.
    std::optional<QString> decisionUnderWay(int id) const;

    // Loads the list again.
    virtual void load() = 0;

Q_SIGNALS:
    void stateChanged();
    // A decision started or ended (see decisionUnderWay).
    void decisionsChanged();
    void feedback(const Feedback &message);

protected:
    struct Decision {
        int id = 0;
        QString status;
        std::optional<int> approverId;
        std::optional<QString> justification;
        QString successText;
    };

    ShiftChangeListController(UserProfileProvider *profiles, QString emptyText, QObject *parent);

    std::optional<UserProfile> profile() const;
    const ShiftChangeService &service() const { return m_service; }
    // Starts a load of the requests (by user, or HR's view).
    void fetch(std::optional<int> userId, bool hrView);
    // Ends the load at once with this failure text.
    void failLoad(const QString &error);
    // Sends the decision; an accepted one shows its success text, loads
    // again and runs decisionAccepted(); a refused one reports "Erro ao
    // atualizar solicitação: <erro>" and leaves the list as it is.
    void sendDecision(Decision decision);
    virtual void decisionAccepted() {}
    // Runs when a load brought requests, before stateChanged().
    virtual void requestsLoaded() {}

private:
    QCoro::Task<> runFetch(std::optional<int> userId, bool hrView);
    QCoro::Task<> runDecision(Decision decision);
    void setState(State state, const QString &message, QList<ShiftChangeRequest> requests = {});

    QPointer<UserProfileProvider> m_profiles;
    ShiftChangeService m_service;
    QString m_emptyText;
    State m_state = State::Loading;
    QString m_message;
    QList<ShiftChangeRequest> m_requests;
    Load::Generations m_loads;
    QHash<int, QString> m_deciding;   // request id -> status on its way
};
