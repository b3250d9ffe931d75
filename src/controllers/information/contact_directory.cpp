/*
 * Holds a fixed telephone directory and the two steps that prepare it for display. builtIn() gives
 * the rows, filter() keeps those matching a query, and grouped() gathers rows under their sector.
 * The last two work on whatever list they are given and keep its order, so a filtered list can be
 * grouped, and a sector without a match then has no group.
 */
#include "controllers/information/contact_directory.h"

#include "utils/string_extensions.h"

#include <algorithm>

namespace ContactDirectory {

namespace {

// grouped() compares these texts exactly. Sharing one constant among a sector's rows keeps a
// spelling slip from splitting it in two.
const QString kSwitchboard = QStringLiteral("Central Telefônica");
const QString kCentro = QStringLiteral("Recepção - Unidade Centro");
const QString kZonaSul = QStringLiteral("Recepção - Unidade Zona Sul");
const QString kNursing = QStringLiteral("Enfermagem");
const QString kBranch = QStringLiteral("Filial Niterói");
const QString kAdministration = QStringLiteral("Administração");

// The arguments come in another order than the fields of Contact, whose values are matched by
// position. Extension and group are both QString, so swapping them in the braces would still
// compile.
Contact row(const char *name, const char *extension, const QString &group, const char *email = nullptr)
{
    return {QString::fromUtf8(name), email ? std::optional<QString>(QString::fromUtf8(email)) : std::nullopt,
            QString::fromUtf8(extension), group};
}

// Used on the query as well as the names and mailboxes, so that "terreo" and "TÉRREO" meet in the
// same form.
QString searchForm(const QString &text) { return withoutDiacritics(text.toLower()); }

} // namespace

const QList<Contact> &builtIn()
{
    // Made on the first call and kept until the program ends, so the returned reference stays
    // valid. The first call must come after the group constants above are initialised. A name does
    // not identify a row: "RECEPÇÃO 5º ANDAR" has extensions 302 and 303, and "GUICHÊ DE
    // CONVÊNIOS" is listed at two sites.
    static const QList<Contact> contacts{
        row("TELEFONISTA 1", "200", kSwitchboard),
        row("TELEFONISTA 2", "201", kSwitchboard),
        row("SUPERVISÃO DA CENTRAL", "205", kSwitchboard, "central@varena.com.br"),
        row("AGENDAMENTO DE CONSULTAS", "210", kSwitchboard),
        row("AGENDAMENTO DE EXAMES", "211", kSwitchboard),
        row("RECEPÇÃO TÉRREO", "301", kCentro),
        row("RECEPÇÃO 5º ANDAR", "302", kCentro),
        row("RECEPÇÃO 5º ANDAR", "303", kCentro),
        row("GUICHÊ DE CONVÊNIOS", "310", kCentro, "convenios.centro@varena.com.br"),
        row("SALA DE COLETA", "320", kCentro),
        row("RECEPÇÃO PRINCIPAL", "401", kZonaSul),
        row("RECEPÇÃO PEDIATRIA", "402", kZonaSul),
        row("GUICHÊ DE CONVÊNIOS", "410", kZonaSul, "convenios.zonasul@varena.com.br"),
        row("TRIAGEM", "415", kZonaSul),
        row("POSTO DE ENFERMAGEM - CENTRO", "330", kNursing),
        row("POSTO DE ENFERMAGEM - ZONA SUL", "430", kNursing),
        row("COORDENAÇÃO DE ENFERMAGEM", "335", kNursing, "enfermagem@varena.com.br"),
        row("SALA DE MEDICAÇÃO", "337", kNursing),
        row("CENTRAL DE ESTERILIZAÇÃO", "1340", kNursing),
        row("RECEPÇÃO", "5101", kBranch),
        row("AGENDAMENTO", "5102", kBranch),
        row("GERÊNCIA DA UNIDADE", "5110", kBranch, "gerencia.filial@varena.com.br"),
        row("ENFERMAGEM", "5120", kBranch),
        row("DIRETORIA GERAL", "100", kAdministration, "diretoria@varena.com.br"),
        row("SECRETARIA DA DIRETORIA", "101", kAdministration),
        row("MARIA HELENA - GERENTE ADMINISTRATIVA", "102", kAdministration, "maria.helena@varena.com.br"),
        row("RECURSOS HUMANOS", "120", kAdministration, "rh@varena.com.br"),
        row("CONCEIÇÃO APARECIDA - COORDENADORA DE RH", "122", kAdministration, "conceicao.aparecida@varena.com.br"),
        row("DEPARTAMENTO PESSOAL", "121", kAdministration),
        row("FINANCEIRO", "130", kAdministration, "financeiro@varena.com.br"),
        row("ANDRÉ LUIZ - GERENTE FINANCEIRO", "132", kAdministration),
        row("FATURAMENTO", "131", kAdministration, "faturamento@varena.com.br"),
        row("COMPRAS", "140", kAdministration),
        row("TECNOLOGIA DA INFORMAÇÃO", "150", kAdministration, "ti@varena.com.br"),
        row("SUPORTE DE TI", "151", kAdministration),
        row("QUALIDADE", "160", kAdministration),
    };
    return contacts;
}

QList<Contact> filter(const QList<Contact> &contacts, const QString &query)
{
    const QString needle = searchForm(query);
    QList<Contact> out;
    for (const Contact &contact : contacts) {
        // A match may start anywhere in the text: "40" finds extensions 401, 402, 1340 and 140 in
        // the built-in list. An empty needle is contained in any text, which is why an empty query
        // needs no case of its own.
        if (searchForm(contact.name).contains(needle) || contact.extension.toLower().contains(needle) ||
            (contact.email && searchForm(*contact.email).contains(needle)))
            out.append(contact);
    }
    return out;
}

QList<ContactGroup> grouped(const QList<Contact> &contacts)
{
    QList<ContactGroup> groups;
    for (const Contact &contact : contacts) {
        // Looking through all groups so far, not just the last, joins rows of one sector even when
        // others stand between them.
        auto found = std::find_if(groups.begin(), groups.end(),
                                  [&](const ContactGroup &group) { return group.name == contact.group; });
        if (found == groups.end()) {
            groups.append({contact.group, {}});
            // append() may move the list's storage, so the iterator is taken anew before it is
            // used.
            found = groups.end() - 1;
        }
        found->contacts.append(contact);
    }
    return groups;
}

} // namespace ContactDirectory
