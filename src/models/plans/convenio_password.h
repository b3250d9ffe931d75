#pragma once

#include "models/json_read.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The login of an insurer's web portal that staff keep for each other: a
// public one (no owner) every user sees, a private one only its owner.
// Kept only in memory while a screen shows it.
//
//     const ConvenioPassword login = ConvenioPassword::fromJson(json);
//     if (login.isPublic()) ...
struct ConvenioPassword {
    int id = 0;
    std::optional<QString> convenioId;   // the plan's slug
    QString convenioName = QStringLiteral("Nome não encontrado");
    QString login;
    QString password;
    std::optional<QString> description;
    QDateTime createdAt;
    std::optional<int> userId;   // the owner; none for a public login (0 is user 0)
    std::optional<QString> link;   // the insurer's authoriser portal
    std::optional<QString> operatorCode;

    bool isPublic() const { return !userId; }

    // "id": a required integer. "convenio_id", "description", "link",
    // "operator_code": texts or absent. "convenio_name": a text, "Nome não
    // encontrado" when absent or null. "login", "password": texts, "" when
    // absent or null. "user_id": an integer or absent (absent or null: a
    // public login). "created_at": read by parseFlexibleDateTime (ISO, then
    // an HTTP date, kept in its zone), `now` when absent, empty or
    // unreadable. Other members are not kept. A member of another JSON type
    // fails the reading with DecodingError.
    static ConvenioPassword fromJson(const Json &json, const QDateTime &now = QDateTime::currentDateTime());
};

// What a person typed for a new or changed login, as the client sends it.
// Texts go out as given (an empty field as "").
struct ConvenioPasswordDraft {
    std::optional<QString> convenioId;
    QString login;
    QString password;
    QString description;
    QString link;
    QString operatorCode;
    bool isPrivate = true;
};
