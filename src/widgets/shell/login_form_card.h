#pragma once

#include "controllers/shell/login_controller.h"

#include <QWidget>

class UserProfileProvider;

class BrandCheckBox;
class LoadingButton;
class QDialog;
class QLabel;
class QPushButton;
class TextField;

// The sign-in form: e-mail or CPF and password, "Lembrar-me", the
// forgotten-password request and the way to registration. A successful
// sign-in loads the user's profile and replaces the current screen by the
// dashboard. LoginController does the work; the form shows its state and
// answers. With `compact` false it draws its own card with the logo and
// title (wide arrangement); with true it is the bare form of the narrow
// arrangement's sheet. Where the keyboard lands when the form shows, its
// first empty field (the credential, or the password when a remembered
// credential fills the first), is the opening rule's (OpeningFocus) with
// the form's preference for an empty field.
class LoginFormCard : public QWidget {
    Q_OBJECT
public:
    LoginFormCard(bool compact, UserProfileProvider *profiles, QWidget *parent = nullptr);

    bool isCompact() const { return m_compact; }
    LoginController *controller() const { return m_controller; }
    bool isBusy() const { return m_controller->isBusy(); }
    QString message() const;

    TextField *credentialField() const { return m_credential; }
    TextField *passwordField() const { return m_password; }
    BrandCheckBox *rememberMeBox() const { return m_rememberBox; }
    LoadingButton *signInButton() const { return m_signIn; }
    QPushButton *forgotPasswordButton() const { return m_forgot; }
    QPushButton *registerButton() const { return m_register; }
    QLabel *messageLabel() const { return m_message; }

    // "Entrar" or Enter in the password field.
    void signIn();
    // "Esqueci minha senha": the "Redefinir Senha" dialog (not blocking).
    QDialog *openForgotPasswordDialog();

private:
    void loadRememberedCredential();
    void showState();
    void openDashboard(int userId);

    bool m_compact;
    LoginController *m_controller;
    TextField *m_credential;
    TextField *m_password;
    BrandCheckBox *m_rememberBox;
    QPushButton *m_forgot;
    LoadingButton *m_signIn;
    QLabel *m_message;
    QPushButton *m_register;
    bool m_rememberMe = false;
};
