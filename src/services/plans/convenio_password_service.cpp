/*
 * Lists, adds, changes and deletes portal logins over HTTP. The constructor fixes two addresses
 * that the calls share: the logins' own, which most endpoints extend, and the backend's root,
 * which the list of one plan needs. Writes turn a draft into a JSON body, and replies that carry
 * logins are read through readLogin.
 */
#include "services/plans/convenio_password_service.h"

#include "services/http_request.h"
#include "services/request_guards.h"
#include "utils/api_constants.h"

namespace {

using Http::Endpoint;

// No operation name: a failure is not logged, since a refusal or a reply
// that does not read may quote a password.
const Http::Connection kWrapped = Guard::wrapAll(QStringLiteral("Erro de conexão: "));

// Paths used with m_baseUrl hold only what follows the resource: user 7 gives
// "/api/convenio-passwords?user_id=7", and the empty path of kAdd posts to the base itself.
const Endpoint kMine("GET", "?user_id=%1", 200, Refuse::fixed("Falha ao carregar senhas."), kWrapped);
// This path is complete and so must be joined to m_root; on m_baseUrl the "/api" part would appear
// twice. It also takes no kWrapped, which leaves its failures unwrapped.
const Endpoint kOfPlan("GET", "/api/convenios/%1/passwords", 200, Refuse::plain("Falha ao carregar senhas do convênio."));
const Endpoint kAdd("POST", "", 201, Refuse::messageOr("Falha ao adicionar senha."), kWrapped);
const Endpoint kUpdate("PUT", "/%1", 200, Refuse::messageOr("Falha ao atualizar senha."), kWrapped);
const Endpoint kDelete("DELETE", "/%1", 200, Refuse::messageOr("Falha ao excluir senha."), kWrapped);

// An absent text becomes null so that its key is still sent; a present but empty one stays "".
Json text(const std::optional<QString> &value) { return value ? Json(stdstr(*value)) : Json(nullptr); }

// Read with the moment of reading as the creation time of a login without one.
ConvenioPassword readLogin(const Json &json) { return ConvenioPassword::fromJson(json); }

} // namespace

// m_baseUrl is built from m_root, which works because m_root is declared first and members are
// initialised in declaration order. The address is read once, so a later change of it does not
// reach this object.
ConvenioPasswordService::ConvenioPasswordService()
    : m_root(ApiConstants::baseUrl()), m_baseUrl(m_root + QStringLiteral("/api/convenio-passwords"))
{
}

QCoro::Task<QList<ConvenioPassword>> ConvenioPasswordService::getPasswords(int userId) const
{
    return Http::fetch(kMine.at(m_baseUrl, userId), Http::listOf(&readLogin, "senhas"));
}

QCoro::Task<QList<ConvenioPassword>> ConvenioPasswordService::getPasswordsForConvenio(QString convenioId) const
{
    return Http::fetch(kOfPlan.at(m_root, Http::pathSegment(convenioId)),
                       Http::listOf(&readLogin, "senhas do convênio"));
}

QCoro::Task<ConvenioPassword> ConvenioPasswordService::addPassword(ConvenioPasswordDraft draft, int userId) const
{
    Json body = Json::object();
    body["convenio_id"] = text(draft.convenioId);
    body["login"] = stdstr(draft.login);
    body["password"] = stdstr(draft.password);
    body["description"] = stdstr(draft.description);
    body["user_id"] = userId;
    body["is_private"] = draft.isPrivate;
    body["link"] = stdstr(draft.link);
    body["operator_code"] = stdstr(draft.operatorCode);
    return Http::fetch(kAdd.at(m_baseUrl).withJson(std::move(body)),
                       &readLogin);
}

QCoro::Task<void> ConvenioPasswordService::updatePassword(int id, ConvenioPasswordDraft draft,
                                                          std::optional<int> userId) const
{
    // Every draft field goes out, changed or not: an empty description travels as "" instead of
    // being left out, and no earlier value is merged in here.
    Json body = Json::object();
    body["convenio_id"] = text(draft.convenioId);
    body["login"] = stdstr(draft.login);
    body["password"] = stdstr(draft.password);
    body["description"] = stdstr(draft.description);
    // Without an owner the key stays in the body with null, unlike addPassword, where a number is
    // required.
    body["user_id"] = userId ? Json(*userId) : Json(nullptr);
    body["link"] = stdstr(draft.link);
    body["operator_code"] = stdstr(draft.operatorCode);
    body["is_private"] = draft.isPrivate;
    return Http::perform(kUpdate.at(m_baseUrl, id).withJson(std::move(body)));
}

QCoro::Task<void> ConvenioPasswordService::deletePassword(int id) const
{
    return Http::perform(kDelete.at(m_baseUrl, id));
}
