#pragma once

#include "models/plans/convenio_password.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The client of the insurers' portal logins. Its base is the first backend
// base address at its creation followed by "/api/convenio-passwords".
//
//     ConvenioPasswordService service;
//     const QList<ConvenioPassword> mine = co_await service.getPasswords(profile.id);
//     co_await service.addPassword(draft, profile.id);
//
// Every call sends ApiHelper::getHeaders. The client names the owner
// (`user_id`, `is_private`) as the backend expects; what a user may see and
// change is the backend's decision. Bodies and replies hold passwords: no
// call writes a failure to the log.
class ConvenioPasswordService {
public:
    ConvenioPasswordService();

    // GET <base>?user_id=<id>, 200: the logins in the reply's order. Every
    // failure becomes ApiException "Erro de conexão: <text form>" without
    // status; a refusal reads "Erro de conexão: Erro <status>: Falha ao
    // carregar senhas.".
    QCoro::Task<QList<ConvenioPassword>> getPasswords(int userId) const;

    // GET /api/convenios/{id}/passwords (beside the base), 200: the plan's
    // logins. Another status: PlainException "Falha ao carregar senhas do
    // convênio."; a failed connection or an unreadable reply passes unchanged.
    QCoro::Task<QList<ConvenioPassword>> getPasswordsForConvenio(QString convenioId) const;

    // POST <base> with {"convenio_id", "login", "password", "description",
    // "user_id", "is_private", "link", "operator_code"}, 201: the created
    // login. Every failure becomes ApiException "Erro de conexão: <text
    // form>" without status; a refusal carries the reply's `message` or
    // "Falha ao adicionar senha." in its text form.
    QCoro::Task<ConvenioPassword> addPassword(ConvenioPasswordDraft draft, int userId) const;

    // PUT <base>/<id> with {"convenio_id", "login", "password", "description",
    // "user_id" (null when none), "link", "operator_code", "is_private"}, 200.
    // Failures as addPassword, with "Falha ao atualizar senha.".
    QCoro::Task<void> updatePassword(int id, ConvenioPasswordDraft draft, std::optional<int> userId) const;

    // DELETE <base>/<id>, 200. Failures as addPassword, with "Falha ao
    // excluir senha." (a refusal that is not JSON reads as an invalid reply).
    QCoro::Task<void> deletePassword(int id) const;

    const QString &baseUrl() const { return m_baseUrl; }

private:
    QString m_root;      // the backend's base address
    QString m_baseUrl;   // m_root + "/api/convenio-passwords"
};
