#pragma once

#include <QCoroTask>
#include <QWidget>

class LoadingButton;
class QLabel;
class QPushButton;
class TextField;

// Sets a new password for the holder of a reset token (route
// "/reset-password?token=…"). After success the form gives way to
// "Ir para Login", which replaces this screen by the login screen.
class ResetPasswordScreen : public QWidget {
    Q_OBJECT
public:
    explicit ResetPasswordScreen(QString token, QWidget *parent = nullptr);

    QString token() const { return m_token; }
    TextField *passwordField() const { return m_password; }
    TextField *confirmationField() const { return m_confirmation; }
    LoadingButton *submitButton() const { return m_submit; }
    QPushButton *loginButton() const { return m_toLogin; }
    QLabel *messageLabel() const { return m_message; }
    QString message() const;
    bool isBusy() const { return m_busy; }
    bool succeeded() const { return m_success; }

    // "Redefinir Senha".
    void submit();

private:
    QCoro::Task<> runReset();
    void setMessage(const QString &text, const QColor &color);
    void showSuccessState();

    QString m_token;
    TextField *m_password;
    TextField *m_confirmation;
    LoadingButton *m_submit;
    QLabel *m_message;
    QPushButton *m_toLogin;
    bool m_busy = false;
    bool m_success = false;
};
