#pragma once

#include <QString>
#include <QUrl>

#include <optional>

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

// Where an address a person typed (a picture's or a logo's field) is
// fetched from, when it is one: an absolute "http://" or "https://" address
// with a host, or a path on the backend as its uploads give them
// ("/uploads/noticias/a.png", "uploads/convenios/b.png"), without blanks.
// Anything else ("Conteúdo com ação", "www.site.com/a.png", "ftp://...") is
// not an address: no value, and nothing is to be fetched for it. A blank
// text gives no value either.
//
//     if (const std::optional<QUrl> url = FileAddress::typed(field->text())) load(*url);
//     else showNotAnAddress();
std::optional<QUrl> typed(const QString &text);
} // namespace FileAddress
