#pragma once

#include <QString>
#include <QUrl>

// Where a file the backend names is fetched from: a picture, a PDF, an
// uploaded file. An "http://" or "https://" address is used unchanged;
// anything else is a path on the backend and goes after the first base
// address with exactly one "/" between them ("uploads/a.pdf" and
// "/uploads/a.pdf" name the same file).
//
//     const QUrl pdf = FileAddress::resolve(InfoItems::content(item).value_or(QString()));
//
// An empty (or blank) address gives an empty URL.
namespace FileAddress {
QUrl resolve(const QString &address);
} // namespace FileAddress
