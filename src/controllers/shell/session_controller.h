#pragma once

#include "controllers/feedback.h"

#include <QCoroTask>
#include <QObject>

// The end of a session on this device.
//
//     auto *session = new SessionController(this);
//     connect(session, &SessionController::signedOut, this, &Header::showLogin);
//     session->signOut();
class SessionController : public QObject {
    Q_OBJECT
public:
    explicit SessionController(QObject *parent = nullptr);

    // Forgets the stored sign-in token (only the token), then signedOut().
    // A store that fails to forget it does not keep the person in: the
    // failure is logged and reported as feedback (Error) before signedOut().
    void signOut();

Q_SIGNALS:
    void signedOut();
    void feedback(const Feedback &message);

private:
    QCoro::Task<> run();
};
