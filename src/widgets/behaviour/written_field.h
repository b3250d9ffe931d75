#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

// A field written in: a line or a text box the person types into (not one
// only shown, read-only, its text there to be copied).
//
//     if (isWrittenIn(focus)) ...   // a letter typed lands there
inline bool isWrittenIn(const QWidget *w)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(w))
        return !edit->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(w))
        return !plain->isReadOnly();
    if (const auto *rich = qobject_cast<const QTextEdit *>(w))
        return !rich->isReadOnly();
    return false;
}
