#pragma once

#include <QString>

class LoadingButton;
class QLabel;
class QPlainTextEdit;
class QWidget;

// The pieces of the request forms (the HR page's, the shift swap request,
// the score entry): each form is a StandardDialog at most 800 px wide whose
// form scrolls inside it, with its button at the right.
namespace FormFields {

inline constexpr int maxWidth = 800;
inline const QString required = QStringLiteral("Campo obrigatório.");

// The forms' button: red (#FD1616) with white text.
LoadingButton *button(const QString &text);
// A field under its label (grey, 14 px, medium), 4 px apart, with an error
// line below it that shows only while it holds a text.
QWidget *labelled(const QString &label, QWidget *field, QLabel **error = nullptr);
// A text box of three lines with a hint.
QPlainTextEdit *observationsField(const QString &hint);

} // namespace FormFields
