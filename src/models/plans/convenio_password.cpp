/*
 * Reads one portal login, in which only the id has to be present.
 */
#include "models/plans/convenio_password.h"

#include "models/http_date.h"

using namespace JsonRead;

ConvenioPassword ConvenioPassword::fromJson(const Json &json, const QDateTime &now)
{
    object(json, "ConvenioPassword");
    ConvenioPassword p;
    p.id = requireInt(json, "id");
    p.convenioId = optionalString(json, "convenio_id");
    // The struct's own default is passed as the fallback, so that text is kept in one place.
    p.convenioName = stringOr(json, "convenio_name", p.convenioName);
    p.login = stringOr(json, "login", QString());
    p.password = stringOr(json, "password", QString());
    p.description = optionalString(json, "description");
    // Passing the same `now` for a whole list gives its undated logins one common moment.
    p.createdAt = parseFlexibleDateTime(optionalString(json, "created_at"), now);
    p.userId = optionalInt(json, "user_id");
    p.link = optionalString(json, "link");
    p.operatorCode = optionalString(json, "operator_code");
    return p;
}
