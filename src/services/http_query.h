#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace Http {

// A query text of the given items in their order, form-encoded as UTF-8: a
// space as "+", a literal "+" as "%2B", "&" and "=" escaped, so that a typed
// value arrives as typed. For an endpoint whose path ends in "?%1":
//
//     const Http::Endpoint kList("GET", "/api/notices?%1", 200, Refuse::fixed("…"));
//     Http::fetch(kList.now(Http::formQuery({{"page", "1"}, {"search", typed}})), &read);
QString formQuery(const QList<std::pair<QString, QString>> &items);

} // namespace Http
