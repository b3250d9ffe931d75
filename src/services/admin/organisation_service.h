#pragma once

#include "models/paginated_result.h"
#include "models/usuario_perfil_model.h"
#include "services/http_client.h"

#include <QCoroTask>
#include <QList>
#include <QString>

// The client of the organisation: the users' accounts as the administrators
// see them (status, role, job function, a temporary password), the backend's
// catalogue of role names, and the departments with their job functions.
// AuthService derives from it, so these calls answer by either name. It
// keeps no state.
class OrganisationService {
public:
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
};
