#pragma once

#include "controllers/shell/reset_password_controller.h"

#include <QWidget>

class LoadingButton;
class QLabel;
class QPushButton;
class TextField;

// Sets a new password for the holder of a reset token (route
// "/reset-password?token=…"). After success the form gives way to
// "Ir para Login", which replaces this screen by the login screen.
// ResetPasswordController sends it; the screen shows its state.
class ResetPasswordScreen : public QWidget {
    Q_OBJECT
public:
    explicit ResetPasswordScreen(QString token, QWidget *parent = nullptr);

    ResetPasswordController *controller() const { return m_controller; }
    QString token() const { return m_controller->token(); }
    TextField *passwordField() const { return m_password; }
    TextField *confirmationField() const { return m_confirmation; }
    LoadingButton *submitButton() const { return m_submit; }
    QPushButton *loginButton() const { return m_toLogin; }
    QLabel *messageLabel() const { return m_message; }
    QString message() const;
    bool isBusy() const { return m_controller->isBusy(); }
    bool succeeded() const { return m_controller->succeeded(); }

    // "Redefinir Senha".
    void submit();

private:
    void showState();

    ResetPasswordController *m_controller;
    TextField *m_password;
    TextField *m_confirmation;
    LoadingButton *m_submit;
    QLabel *m_message;
    QPushButton *m_toLogin;
};
