#pragma once

#include "models/json_read.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

// A health-insurance plan accepted by the clinic. Read once and never
// changed: a change of a plan is a new read.
//
//     const Convenio plan = Convenio::fromJson(json);
//     plan.initial();   // "U" for "Unimed Rio"
//
// `Convenio{id, name}` builds a plan with nothing else known.
struct Convenio {
    // The plan's slug ("unimed-rio"); it names the plan in every plan address.
    QString id;
    QString name;
    // Every later member has a default, so `Convenio{id, name}` builds
    // without a warning.
    QStringList phones{};
    QStringList emails{};
    QStringList websites{};
    QColor avatarColor = defaultAvatarColor();
    QString avatarUrl{};   // "" when the plan has no logo
    std::optional<QString> footnote{};
    std::optional<QString> status{};   // the editors write "ativo", "suspenso" or "restrito"

    static QColor defaultAvatarColor() { return QColor::fromRgba(0xFFBBDEFB); }

    // The first character of the name in upper case, "?" for an empty name.
    QString initial() const;

    // "id" and "name": required texts. "phone", "email", "website": each read
    // by parseStringOrList. "avatar_color": a text or absent, read by
    // colorFromHex with the light blue fallback. "avatar_url": a text, "" when
    // absent or null. "footnote", "status": texts or absent. "coverage" and
    // "initial_color" are not kept. A required member that is missing, or a
    // member of another JSON type, fails the reading with DecodingError.
    static Convenio fromJson(const Json &json);

    bool operator==(const Convenio &) const = default;

private:
    // Hexadecimal colour: every "#" removed, six digits get an opaque alpha
    // ("FF" in front), the number's low 32 bits are ARGB (so eight digits are
    // alpha first, three digits a transparent colour). Absent, empty or not a
    // hexadecimal number: the fallback.
    static QColor colorFromHex(const std::optional<QString> &hex, const QColor &fallback);

    // The loosely typed contact members: null none; a number its decimal
    // text; a text, when it is a JSON array of texts once trimmed, those
    // texts, otherwise the text as received (untrimmed, "" included); an
    // array of texts its entries (anything else in it fails the reading);
    // a truth value or an object none.
    static QStringList parseStringOrList(const Json &json, std::string_view key);
};
