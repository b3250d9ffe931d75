#include "controllers/shell/reset_password_controller.h"

#include "controllers/load.h"
#include "services/shell/auth_service.h"

ResetPasswordController::ResetPasswordController(QString token, QObject *parent)
    : QObject(parent), m_token(std::move(token))
{
}

void ResetPasswordController::resetPassword(const QString &newPassword)
{
    if (m_busy || m_success)
        return;
    m_busy = true;
    m_message = {QString(), Feedback::Error};
    Q_EMIT changed();
    run(newPassword);
}

QCoro::Task<> ResetPasswordController::run(QString newPassword)
{
    auto sending = Load::run(this, AuthService::resetPassword(m_token, newPassword));
    const auto outcome = co_await std::move(sending);
    if (!outcome)
        co_return;
    // The client reports every failure in its result; a failure of its own
    // is told as it is.
    const AuthService::Result result =
        outcome->failed() ? AuthService::Result{false, outcome->error} : *outcome->value;
    if (result.message) {
        m_message = {*result.message, result.success ? Feedback::Success : Feedback::Error};
        m_success = result.success;
    } else {
        // Every reply is expected to carry a message.
        m_message = {QStringLiteral("Ocorreu um erro: a resposta do servidor não contém uma mensagem."),
                     Feedback::Error};
    }
    m_busy = false;
    Q_EMIT changed();
}
