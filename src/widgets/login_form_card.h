#pragma once

#include <QCoroTask>
#include <QPointer>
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
// dashboard. With `compact` false it draws its own card with the logo and
// title (wide arrangement); with true it is the bare form of the narrow
// arrangement's sheet.
class LoginFormCard : public QWidget {
    Q_OBJECT
public:
    // Preference keys: whether to remember, and the credential as typed
    // (never the password).
    static inline const QString rememberMeKey = QStringLiteral("rememberMe");
    static inline const QString savedCredentialKey = QStringLiteral("savedCredential");

    LoginFormCard(bool compact, UserProfileProvider *profiles, QWidget *parent = nullptr);

    bool isCompact() const { return m_compact; }
    bool isBusy() const { return m_busy; }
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
    QCoro::Task<> runSignIn();
    QCoro::Task<> sendResetRequest(QPointer<QDialog> dialog, QString credential);
    void loadRememberedCredential();
    void setBusy(bool busy);
    void setMessage(const QString &text, const QColor &color);

    bool m_compact;
    QPointer<UserProfileProvider> m_profiles;
    TextField *m_credential;
    TextField *m_password;
    BrandCheckBox *m_rememberBox;
    QPushButton *m_forgot;
    LoadingButton *m_signIn;
    QLabel *m_message;
    QPushButton *m_register;
    bool m_busy = false;
    bool m_rememberMe = false;
};
