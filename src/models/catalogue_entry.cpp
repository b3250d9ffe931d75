/*
 * Reads the id and name out of a catalogue's JSON object, with fallbacks instead of exceptions.
 */
#include "models/catalogue_entry.h"

#include <limits>

namespace CatalogueEntries {

int id(const CatalogueEntry &entry)
{
    if (!entry.is_object())
        return 0;
    const auto found = entry.find("id");
    if (found == entry.end() || !found->is_number_integer())
        return 0;
    // Read as 64 bits and then range-checked, so 3000000000 gives 0 instead of a wrapped id.
    const auto value = found->get<qint64>();
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max() ? int(value) : 0;
}

QString nome(const CatalogueEntry &entry) { return JsonRead::textIfString(entry, "nome").value_or(QString()); }

} // namespace CatalogueEntries
