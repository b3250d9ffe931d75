/*
 * Signs the person out in a coroutine that signOut() starts and does not await; a logout that
 * throws still ends in signedOut().
 */
#include "controllers/shell/session_controller.h"

#include "services/shell/auth_service.h"
#include "services/http_client.h"

#include <QPointer>

SessionController::SessionController(QObject *parent) : QObject(parent) {}

void SessionController::signOut() { run(); }

QCoro::Task<> SessionController::run()
{
    // Not Load::run: the log keeps the failure's detail, which an outcome
    // does not carry.
    QPointer<SessionController> self(this);
    std::optional<QString> failure;
    try {
        auto forgetting = AuthService::logout();
        co_await std::move(forgetting);
    } catch (const std::exception &e) {
        logUnexpectedFailure(QStringLiteral("logout"), e);
        failure = errorText(e);
    }
    // The controller may have been destroyed during the wait, and the signals below need it alive.
    if (!self)
        co_return;
    if (failure)
        Q_EMIT feedback({*failure, Feedback::Error});
    Q_EMIT signedOut();
}
