#pragma once

#include "services/api_exception.h"
#include "services/http_client.h"
#include "services/http_request.h"

// The connection forms of the request step (an Http::Endpoint's last
// member): what a failure inside the step becomes. Without one the step is
// unguarded and failures reach the caller as they are.
namespace Guard {

// Guarded: the operation's own ApiException passes unchanged; any other
// failure (transport, decoding, a missing member) becomes ApiException with
// the prefix followed by the failure's text form, without status. With an
// operation name, the failure is logged first.
Http::Connection all(QString prefix, QString operation = {});
// Guarded, refusals included: every failure, the endpoint's own refusal too,
// becomes ApiException with the prefix followed by the failure's text form,
// without status (a refusal reads "<prefix>Erro 500: <message>").
Http::Connection wrapAll(QString prefix, QString operation = {});
// The same as a plain error: every failure, the endpoint's own refusal too,
// becomes PlainException with the prefix followed by the failure's text form
// (a plain refusal reads "<prefix>Exception: <text>").
Http::Connection wrapAllPlain(QString prefix, QString operation = {});
// Guarded for the transport only: the HTTP client's connection error becomes
// ApiException with a fixed text; everything else passes unchanged.
Http::Connection transport(QString fixedText, QString operation = {});
// Guarded for the transport only: the HTTP client's connection error becomes
// ApiException with the prefix followed by that error's message, without
// status; everything else passes unchanged.
Http::Connection transportPrefixed(QString prefix, QString operation = {});

} // namespace Guard
