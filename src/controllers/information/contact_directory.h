#pragma once

#include <QList>
#include <QString>

#include <optional>

// One row of the built-in internal telephone directory: a desk, a service
// or a person with a function (upper case), an optional mailbox, the
// extension (three or four digits) and the sector or site it is listed
// under.
struct Contact {
    QString name;
    std::optional<QString> email;
    QString extension;
    QString group;

    bool operator==(const Contact &) const = default;
};

// The rows of one sector, in the list's order.
struct ContactGroup {
    QString name;
    QList<Contact> contacts;

    bool operator==(const ContactGroup &) const = default;
};

// The directory's data and its search.
namespace ContactDirectory {

// The clinic's directory, in its fixed order (installation data).
const QList<Contact> &builtIn();

// The rows whose name, extension or e-mail contains the query, in the
// list's order. Both sides are compared in lower case and without
// diacritics (the extension in lower case only); the query is not trimmed,
// so its spaces count; the group is not searched. An empty query keeps
// every row.
QList<Contact> filter(const QList<Contact> &contacts, const QString &query);

// The rows by group: groups in the order of their first row, rows in the
// list's order.
QList<ContactGroup> grouped(const QList<Contact> &contacts);

} // namespace ContactDirectory
