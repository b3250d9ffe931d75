/*
 * Sends one registration at a time and keeps its progress as a state and a message, which
 * changed() tells the form to read again.
 */
#include "controllers/shell/registration_controller.h"

#include "controllers/load.h"
#include "services/shell/auth_service.h"

RegistrationController::RegistrationController(QObject *parent) : QObject(parent) {}

void RegistrationController::registerUser(const QString &nome, const QString &cpf, const QString &dataNascimento,
                                          const QString &email, const QString &senha)
{
    // Idle and Refused pass, so a refused attempt can be repeated. The state becomes Sending
    // before changed() is emitted, so a slot that calls back in is turned away here.
    if (m_state == State::Sending || m_state == State::Registered)
        return;
    m_state = State::Sending;
    m_message = {QStringLiteral("Cadastrando..."), Feedback::Info};
    Q_EMIT changed();
    run(nome, cpf, dataNascimento, email, senha);
}

QCoro::Task<> RegistrationController::run(QString nome, QString cpf, QString dataNascimento, QString email,
                                          QString senha)
{
    auto sending = Load::run(this, AuthService::registerUser(nome, cpf, dataNascimento, email, senha));
    const auto outcome = co_await std::move(sending);
    if (!outcome)
        co_return;
    // The client reports every failure in its result; a failure of its own
    // is told as it is.
    const AuthService::Result result =
        outcome->failed() ? AuthService::Result{false, outcome->error} : *outcome->value;
    // A missing message and an empty one both fall through to the default text for the result.
    QString text = result.message.value_or(QString());
    if (text.isEmpty()) {
        text = result.success ? QStringLiteral("Cadastro realizado com sucesso!")
                              : QStringLiteral("Não foi possível concluir o cadastro.");
    }
    // State and message are both set before the signal, so the form never reads a new state with
    // the old text.
    m_state = result.success ? State::Registered : State::Refused;
    m_message = {text, result.success ? Feedback::Success : Feedback::Error};
    Q_EMIT changed();
}
