#pragma once

#include "models/json_read.h"

#include <QString>

// An entry of one of the organisation's catalogues (a department, a job
// function, a role name of the backend's role catalogue), kept as the
// backend's JSON object: "id" (integer) and "nome" (text). The lists are
// shown in the order the backend gave them.
//
//     for (const CatalogueEntry &departamento : controller->departamentos())
//         combo->addItem(CatalogueEntries::nome(departamento), CatalogueEntries::id(departamento));
//
// The readers never throw: an absent member, or one of another JSON type,
// reads as 0 or an empty text.
using CatalogueEntry = Json;

namespace CatalogueEntries {
int id(const CatalogueEntry &entry);
QString nome(const CatalogueEntry &entry);
} // namespace CatalogueEntries
