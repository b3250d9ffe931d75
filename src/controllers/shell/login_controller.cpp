#include "controllers/shell/login_controller.h"

#include "controllers/load.h"
#include "models/json_read.h"
#include "platform/platform_services.h"
#include "platform/preference_store.h"
#include "providers/user_profile_provider.h"
#include "services/api_exception.h"
#include "services/shell/auth_service.h"
#include "services/http_client.h"

LoginController::LoginController(UserProfileProvider *profiles, QObject *parent)
    : QObject(parent), m_profiles(profiles)
{
}

std::optional<QString> LoginController::rememberedCredential()
{
    PreferenceStore &prefs = Platform::preferences();
    if (!prefs.getBool(rememberMeKey).value_or(false))
        return std::nullopt;
    return prefs.getString(savedCredentialKey);
}

// ---------------------------------------------------------------- sign-in

void LoginController::signIn(const QString &credential, const QString &password, bool rememberMe)
{
    if (m_busy)
        return;
    m_busy = true;
    Q_EMIT changed();

    // Remembered (or forgotten) before the request, whatever its outcome.
    PreferenceStore &prefs = Platform::preferences();
    prefs.setBool(rememberMeKey, rememberMe);
    if (rememberMe)
        prefs.setString(savedCredentialKey, credential);
    else
        prefs.remove(savedCredentialKey);

    runSignIn(credential, password);
}

QCoro::Task<> LoginController::runSignIn(QString credential, QString password)
{
    // Not Load::run: a refusal shows its bare message, and any other
    // failure is logged with its detail, which an outcome does not carry.
    QPointer<LoginController> self(this);
    QString failure;
    try {
        auto signingIn = AuthService::login(credential, password);
        const Json reply = co_await std::move(signingIn);
        if (!self)
            co_return;
        const int userId = JsonRead::requireInt(reply, "user_id");
        // The dashboard opens even when the profile does not load.
        if (QPointer<UserProfileProvider> profiles = m_profiles) {
            auto loading = profiles->fetchUserProfile(userId);
            co_await std::move(loading);
        }
        if (!self)
            co_return;
        // Still busy: the form gives way to the dashboard.
        Q_EMIT signedIn(userId);
        co_return;
    } catch (const ApiException &e) {
        failure = e.message();
    } catch (const std::exception &e) {
        logUnexpectedFailure(QStringLiteral("login"), e);
        failure = errorText(e);
    }
    if (!self)
        co_return;
    m_error = failure;
    m_busy = false;
    Q_EMIT changed();
}

// ---------------------------------------------------------- reset request

void LoginController::requestPasswordReset(const QString &credential, QObject *asker)
{
    runResetRequest(credential, QPointer<QObject>(asker));
}

QCoro::Task<> LoginController::runResetRequest(QString credential, QPointer<QObject> asker)
{
    auto requesting = Load::run(this, AuthService::requestPasswordReset(credential));
    const auto outcome = co_await std::move(requesting);
    if (!outcome)
        co_return;
    Q_EMIT resetRequestAnswered(asker.data());

    // The client reports every failure in its result; a failure of its own
    // is told as it is.
    bool success = false;
    QString text = outcome->error;
    if (!outcome->failed()) {
        const AuthService::ResetRequestResult &result = *outcome->value;
        success = result.success;
        if (result.data.is_object()) {
            const auto it = result.data.find("message");
            if (it != result.data.end() && it->is_string())
                text = qstr(it->get<std::string>());
        }
    }
    if (text.isEmpty()) {
        text = success ? QStringLiteral("Solicitação enviada. Verifique seu email.")
                       : QStringLiteral("Não foi possível solicitar a redefinição de senha.");
    }
    Q_EMIT feedback({text, success ? Feedback::Success : Feedback::Error});
}
