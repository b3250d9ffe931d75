#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "models/polls/poll_model.h"
#include "services/polls/poll_service.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class UserProfileProvider;

// The polls of the HR page's strip, or of the archived polls screen: the
// load for the signed-in user (-1 without a profile), its state, and the
// split against the clock.
//
//     auto *polls = new PollStripController(profiles, PollStripController::Scope::Active, this);
//     connect(polls, &PollStripController::changed, this, &Strip::redraw);
//     polls->reload();
//
// Scope::Active asks for the polls that are not archived; active() and
// expired() split them at the moment they are asked. Scope::Archive asks
// for every poll, archived ones included, and keeps (when the reply
// arrives) those archived or expired, in the reply's order.
//
// Each reload supersedes the one before: only the latest reply is shown.
// A failed load empties the list; message() ("Erro ao carregar enquetes:
// <erro>") is shown in place of it. Changes of the profile (who may manage,
// the user's id) are passed on as changed().
class PollStripController : public QObject {
    Q_OBJECT
public:
    enum class Scope { Active, Archive };
    using State = Load::State;
    using Clock = std::function<QDateTime()>;

    PollStripController(UserProfileProvider *profiles, Scope scope, QObject *parent = nullptr);

    // "Now" for the split (the device's clock by default).
    void setClock(Clock clock) { m_clock = std::move(clock); }
    QDateTime now() const { return m_clock(); }

    Scope scope() const { return m_scope; }
    State state() const { return m_polls.state(); }
    // The text form of the failed load's error.
    const QString &error() const { return m_polls.error(); }
    // "Erro ao carregar enquetes: <erro>" while Failed, else empty.
    QString message() const;
    const QList<Poll> &polls() const { return m_polls.value(); }
    // No expiry, or one after now; in the reply's order.
    QList<Poll> active() const;
    // An expiry before now.
    QList<Poll> expired() const;

    // The signed-in user's id, -1 without a profile.
    int userId() const;
    // Edit, archive, the voters and the archived row.
    bool canManage() const;

    // Loads anew (the state goes back to Loading).
    void reload();

Q_SIGNALS:
    void changed();
    void feedback(const Feedback &message);

private:
    QCoro::Task<> load();

    QPointer<UserProfileProvider> m_profiles;
    Scope m_scope;
    Clock m_clock;
    PollService m_service;
    Loadable<QList<Poll>> m_polls;
};
