#pragma once

#include <QMetaType>
#include <QString>

// What a controller has to tell the person using its screen: a message and
// how it is meant. The screen shows it in a snack bar of that colour
// (`SnackBar::show(this, feedback)`).
//
//     Q_EMIT feedback({QStringLiteral("Foto removida!"), Feedback::Success});
struct Feedback {
    // Green, red, blue and orange; Plain is the snack bar's own dark grey,
    // for a message that is neither good nor bad news.
    enum Kind { Success, Error, Info, Warning, Plain };

    QString text;
    Kind kind = Info;

    bool operator==(const Feedback &) const = default;
};

Q_DECLARE_METATYPE(Feedback)
