#pragma once

#include "models/usuario_perfil_model.h"
#include "services/file_upload_service.h"
#include "services/http_client.h"
#include "services/admin/organisation_service.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// The client of the user's own account: sign-in and the keeping of the
// sign-in token, the test of a stored sign-in, sign-out, registration, the
// two steps of a forgotten-password reset, and the user's own profile,
// password and photo. It keeps no state: whoever needs it makes its own.
// The organisation calls (users, roles, departments, job functions) are its
// base's, OrganisationService, and answer by this class's name as well.
class AuthService : public OrganisationService {
public:
    // Keys of the device settings this client writes.
    static inline const QString tokenKey = QStringLiteral("jwt_token");     // credential store
    static inline const QString userIdKey = QStringLiteral("user_id");      // preference store

    // What checkLoginStatus finds on the device.
    struct LoginStatus {
        bool isLoggedIn = false;
        std::optional<int> userId;
    };

    // Result of the operations that report instead of failing.
    struct Result {
        bool success = false;
        std::optional<QString> message;
    };

    // Result of the reset request: the backend's whole reply under `data`.
    struct ResetRequestResult {
        bool success = false;
        Json data;
    };

    // POST /login. Stores the token, then the user id, and gives the reply's
    // object. A refusal fails with ApiException "Falha no login. Resposta: …"
    // and the status; any other failure with ApiException "Erro de conexão: …".
    static QCoro::Task<Json> login(QString credential, QString password);
    static QCoro::Task<std::optional<QString>> getToken();
    // Reads the user id from the stored token's payload without checking its
    // signature or expiry: the backend judges the token when it is used.
    static QCoro::Task<LoginStatus> checkLoginStatus();
    // Removes only the stored token.
    static QCoro::Task<> logout();

    static QCoro::Task<Result> registerUser(QString nome, QString cpf, QString dataNascimento, QString email,
                                            QString senha);
    static QCoro::Task<ResetRequestResult> requestPasswordReset(QString credential);
    static QCoro::Task<Result> resetPassword(QString token, QString newPassword);

    static QCoro::Task<UserProfile> getUserProfile(int userId);
    static QCoro::Task<Result> updateUserProfile(int userId, QString nome, QString dataNascimento, QString email);
    static QCoro::Task<> changePassword(int userId, QString atual, QString novo, QString confirmar);
    // Sends the picked image as the multipart part "file"; gives the stored
    // file's name. A file without a local path fails at once.
    static QCoro::Task<QString> uploadProfilePhoto(int userId, PickedFile image);
    static QCoro::Task<> removeProfilePhoto(int userId);

    // The `user_id` of a JSON Web Token's payload, when the token has three
    // parts, its payload decodes (base64url, UTF-8, JSON object) and the
    // member is an integer.
    static std::optional<int> userIdFromToken(const QString &token);
};
