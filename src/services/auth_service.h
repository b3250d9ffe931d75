#pragma once

#include "models/paginated_result.h"
#include "models/usuario_perfil_model.h"
#include "services/file_upload_service.h"
#include "services/http_client.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The client of the user's own account: sign-in and the keeping of the
// sign-in token, the test of a stored sign-in, sign-out, registration, the
// two steps of a forgotten-password reset, and the user's own profile,
// password and photo. It keeps no state: whoever needs it makes its own.
class AuthService {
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

    // ----------------------------------------------------- administration
    //
    // Every call carries ApiHelper::getHeaders. Failure forms:
    //  - fixed: a refused status fails with ApiException(<the operation's
    //    text>, status); these calls are guarded, so any other failure
    //    (transport, a reply that is not JSON or not of the shape read)
    //    becomes ApiException("Erro de conexão: " + text form), no status;
    //  - message: a refused status fails with ApiException(<the reply's
    //    `message`>, status). Without a fallback text, a refused reply that is
    //    not JSON or has no text `message` fails with that decoding error.
    //    These calls are unguarded (transport failures pass as they are),
    //    except adminResetPassword, which is guarded and has a fallback.
    // Lists are the reply array's objects, in its order, passed on as sent.

    // GET /api/users?page=<page>&limit=<pageSize>, with &search=<search>
    // when one is given (the users whose name or e-mail holds it); the page
    // of "users" and `total_count`. Fixed "Falha ao carregar usuários.".
    static QCoro::Task<PaginatedResult<UserProfile>> getAllUsers(int pageSize, int page = 1,
                                                                 const QString &search = QString());
    // PUT /api/users/{id}/status {is_active}. Fixed.
    static QCoro::Task<> updateUserStatus(int userId, bool isActive);
    // PUT /api/users/{id}/role {cargo: the role's name}. Fixed.
    static QCoro::Task<> updateUserRole(int userId, UserRole role);
    // PUT /api/users/{id}/funcao {funcao_id}. Fixed.
    static QCoro::Task<> updateUserFunction(int userId, int funcaoId);
    // POST /api/users/{id}/reset-password without body; the reply's
    // `temporary_password`. Message with the fallback "Falha ao redefinir a
    // senha.", guarded. The password is handed to the caller only.
    static QCoro::Task<QString> adminResetPassword(int userId);

    // The backend's catalogue of role names (not the UserRole enumeration).
    static QCoro::Task<QList<Json>> getRoles();                      // fixed "Falha ao carregar cargos."
    static QCoro::Task<Json> createRole(QString nome);               // POST, 201, message
    static QCoro::Task<Json> updateRole(int id, QString nome);       // PUT, 200, message
    static QCoro::Task<> deleteRole(int id);                         // DELETE, 200, message

    static QCoro::Task<QList<Json>> getDepartamentos();              // fixed "Falha ao carregar departamentos."
    static QCoro::Task<Json> createDepartamento(QString nome);
    static QCoro::Task<Json> updateDepartamento(int id, QString nome);
    static QCoro::Task<> deleteDepartamento(int id);

    // GET /api/funcoes?departamento_id=<id>. Fixed "Falha ao carregar funções.".
    static QCoro::Task<QList<Json>> getFuncoes(int departamentoId);
    // POST /api/funcoes {nome, departamento_id}, 201.
    static QCoro::Task<Json> createFuncao(QString nome, int departamentoId);
    static QCoro::Task<Json> updateFuncao(int id, QString nome);
    static QCoro::Task<> deleteFuncao(int id);

    // The `user_id` of a JSON Web Token's payload, when the token has three
    // parts, its payload decodes (base64url, UTF-8, JSON object) and the
    // member is an integer.
    static std::optional<int> userIdFromToken(const QString &token);
};
