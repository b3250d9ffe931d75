#pragma once

#include "controllers/feedback.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

// The registration form's work: sends a new account and says how it went
// in the form's line.
//
//     auto *registration = new RegistrationController(this);
//     connect(registration, &RegistrationController::changed, this, &Form::showState);
//     registration->registerUser(nome, cpfDigits, dataNascimento, email, senha);
//
// The line is state, not a passing message: it stays under the button
// until the next attempt changes it.
class RegistrationController : public QObject {
    Q_OBJECT
public:
    enum class State {
        Idle,         // nothing sent yet
        Sending,      // "Cadastrando..."
        Refused,      // the reply's message or the failure's text; another attempt may follow
        Registered,   // the reply's message; nothing more is sent
    };

    explicit RegistrationController(QObject *parent = nullptr);

    State state() const { return m_state; }
    bool isBusy() const { return m_state == State::Sending; }
    bool isRegistered() const { return m_state == State::Registered; }
    // The form's line: "Cadastrando..." (Info) while sending, then the
    // reply's `message`, else "Cadastro realizado com sucesso!" (Success)
    // or "Não foi possível concluir o cadastro." (Error). No text before the
    // first attempt.
    const Feedback &message() const { return m_message; }

    // The fields as the backend takes them (the CPF in digits only).
    // Ignored while one is sent and once one was registered.
    void registerUser(const QString &nome, const QString &cpf, const QString &dataNascimento, const QString &email,
                      const QString &senha);

Q_SIGNALS:
    // state() and message() changed.
    void changed();

private:
    QCoro::Task<> run(QString nome, QString cpf, QString dataNascimento, QString email, QString senha);

    State m_state = State::Idle;
    Feedback m_message;
};
