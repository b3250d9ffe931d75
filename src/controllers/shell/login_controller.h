#pragma once

#include "controllers/feedback.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class UserProfileProvider;

// The sign-in form's work: the sign-in itself with the "Lembrar-me"
// preferences, the signed-in user's profile, and the forgotten-password
// request.
//
//     auto *login = new LoginController(profiles, this);
//     connect(login, &LoginController::changed, this, &Form::showState);        // busy, failure line
//     connect(login, &LoginController::signedIn, this, &Form::openDashboard);
//     connect(login, &LoginController::feedback, this, [this](const Feedback &f) { SnackBar::show(this, f); });
//     login->signIn(credential, password, rememberMe);
//
// A sign-in that fails leaves its message in error() (the form's line
// under the button) until a later attempt ends; the answer to the reset
// request comes out of feedback.
class LoginController : public QObject {
    Q_OBJECT
public:
    // Preference keys: whether to remember, and the credential as typed
    // (never the password).
    static inline const QString rememberMeKey = QStringLiteral("rememberMe");
    static inline const QString savedCredentialKey = QStringLiteral("savedCredential");

    explicit LoginController(UserProfileProvider *profiles, QObject *parent = nullptr);

    // The credential kept by the last sign-in with "Lembrar-me" ticked; none
    // when it was not ticked or nothing is kept.
    static std::optional<QString> rememberedCredential();

    // From signIn() until its failure (after a success the form gives way).
    bool isBusy() const { return m_busy; }
    // The last sign-in's failure: the refusal's own message, or the text
    // form of any other failure. Empty until one failed.
    const QString &error() const { return m_error; }

    // Keeps (or forgets) the credential as "Lembrar-me" says, before the
    // request and whatever its outcome; then signs in, loads the user's
    // profile (the dashboard opens even when it does not load) and emits
    // signedIn. Ignored while a sign-in runs.
    void signIn(const QString &credential, const QString &password, bool rememberMe);
    // Asks for the reset instructions for `credential`; every call sends a
    // request. `asker` (the dialog it was typed in) comes back with the
    // answer, then the answer's message as feedback: the reply's `message`,
    // else "Solicitação enviada. Verifique seu email." (green) or "Não foi
    // possível solicitar a redefinição de senha." (red).
    void requestPasswordReset(const QString &credential, QObject *asker = nullptr);

Q_SIGNALS:
    // isBusy() or error() changed.
    void changed();
    // Signed in and the profile load ended, loaded or not.
    void signedIn(int userId);
    // The reset request sent from `asker` got its answer; `asker` is null
    // when it has gone meanwhile. The message follows.
    void resetRequestAnswered(QObject *asker);
    void feedback(const Feedback &message);

private:
    QCoro::Task<> runSignIn(QString credential, QString password);
    QCoro::Task<> runResetRequest(QString credential, QPointer<QObject> asker);

    QPointer<UserProfileProvider> m_profiles;
    bool m_busy = false;
    QString m_error;
};
