// The schedule records read member names with qstr() of the request core.
// This build has no request core (no network, no coroutines), so it gets
// the same one-line definition here.
#include "services/http_client.h"

QString qstr(const std::string &utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
