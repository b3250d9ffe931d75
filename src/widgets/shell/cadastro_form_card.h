#pragma once

#include "controllers/shell/registration_controller.h"

#include <QCoroTask>
#include <QWidget>

class DigitMask;
class LoadingButton;
class QLabel;
class QPushButton;
class TextField;

// The registration form: name, birth date (DD/MM/AAAA), CPF, e-mail,
// password and its confirmation, validated when "Cadastrar" is pressed. A
// successful registration shows the backend's message in green and closes
// the registration screen 2 s later; "Cadastrar" stays disabled meanwhile.
// RegistrationController sends it; the form shows its state.
class CadastroFormCard : public QWidget {
    Q_OBJECT
public:
    // Time between a successful registration and the screen closing.
    static constexpr int closeDelayMs = 2000;

    explicit CadastroFormCard(QWidget *parent = nullptr);

    TextField *nameField() const { return m_name; }
    TextField *birthDateField() const { return m_birthDate; }
    TextField *cpfField() const { return m_cpf; }
    TextField *emailField() const { return m_email; }
    TextField *passwordField() const { return m_password; }
    TextField *confirmationField() const { return m_confirmation; }
    LoadingButton *submitButton() const { return m_submit; }
    QPushButton *loginButton() const { return m_login; }
    QLabel *messageLabel() const { return m_message; }
    QString message() const;
    RegistrationController *controller() const { return m_controller; }
    bool isBusy() const { return m_controller->isBusy(); }

    // "Cadastrar".
    void submit();

private:
    void showState();
    QCoro::Task<> closeAfterDelay();
    void closeScreen();

    RegistrationController *m_controller;

    TextField *m_name;
    TextField *m_birthDate;
    TextField *m_cpf;
    TextField *m_email;
    TextField *m_password;
    TextField *m_confirmation;
    DigitMask *m_birthDateMask;
    DigitMask *m_cpfMask;
    LoadingButton *m_submit;
    QLabel *m_message;
    QPushButton *m_login;
};
