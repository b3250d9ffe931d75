#pragma once

#include "utils/json.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The flash cards' backend for tests.
namespace AnkiCards {

inline const QString kCards = QStringLiteral("/api/anki/cards");

// What GET /api/anki/cards answers: a card for each front, ids from 1, all
// of the category "Autorizações", each back "Resposta: <front>".
inline QByteArray cards(const QStringList &fronts)
{
    Json list = Json::array();
    int id = 1;
    for (const QString &front : fronts)
        list.push_back({{"id", id++}, {"category", "Autorizações"}, {"front", front.toStdString()},
                        {"back", "Resposta: " + front.toStdString()}});
    return QByteArray::fromStdString(list.dump());
}

} // namespace AnkiCards
