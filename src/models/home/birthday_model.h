#pragma once

#include "models/json_read.h"

#include <QDate>
#include <QList>

#include <optional>

// A congratulation message left for a colleague on their birthday.
struct Congratulation {
    QString fromUserName;   // "Anônimo" when the reply names nobody
    QString message;

    static Congratulation fromJson(const Json &json);
};

// A colleague whose birthday falls in the month the backend chose.
struct Birthday {
    int id = 0;   // the colleague's user id
    QString nome;
    std::optional<QString> fotoPerfilUrl;
    std::optional<QString> funcao;
    int dia = 0;   // 0 when the reply has no readable day
    int mes = 0;
    QList<Congratulation> congratulations;

    // `id` and `nome` are required; the rest is read leniently: `dia` and `mes`
    // from a number (its integer part) or a text holding an integer, else 0;
    // optional texts of another kind are absent; unreadable messages give none.
    static Birthday fromJson(const Json &json);

    // "dd/MM" with leading zeros.
    QString dataFormatada() const;
    // The trimmed name cut at every single space: of three or more pieces
    // the first two joined by a space, else the name as received.
    QString shortName() const { return shortNameOf(nome); }
    bool isOn(QDate day) const { return dia == day.day() && mes == day.month(); }

    // Today's birthdays first, then by `dia` (the month is not compared);
    // equal ones keep the reply's order.
    static QList<Birthday> sortedForDay(QList<Birthday> birthdays, QDate today);

    static QString shortNameOf(const QString &name);
    // The first characters of the first two words, as written; "?" for no name.
    static QString initialsOf(const QString &name);
};
