#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "models/swaps/shift_change_request_model.h"
#include "models/usuario_perfil_model.h"
#include "services/swaps/shift_change_service.h"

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
    using State = Load::State;

    State state() const { return m_requests.state(); }
    bool isLoading() const { return m_requests.isLoading(); }
    // "Erro ao carregar solicitações: <erro>" or the empty list's text; empty
    // while loading or loaded.
    QString message() const;
    // The requests of the last load, in the order received (none while a
    // load is on its way).
    const QList<ShiftChangeRequest> &requests() const { return m_requests.value(); }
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
    // stateChanged(), after requestsLoaded() when the requests loaded.
    void announceState();

    QPointer<UserProfileProvider> m_profiles;
    ShiftChangeService m_service;
    QString m_emptyText;
    // An empty list is told apart (State::Empty, with its text).
    Loadable<QList<ShiftChangeRequest>> m_requests{Load::State::Loading, Load::OnFailure::Clear,
                                                   Load::Empties::Told};
    QHash<int, QString> m_deciding;   // request id -> status on its way
};
