#pragma once

#include "widgets/common/standard_dialog.h"

#include <QString>

class LoadingButton;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TextField;

// The pieces of the HR page's forms (the swap request and the score entry
// among them): each form is a StandardDialog at most 800 px wide whose form
// scrolls inside it, with its button at the right.
namespace RhForms {

inline constexpr int maxWidth = 800;
inline const QString required = QStringLiteral("Campo obrigatório.");

// The forms' button: red (#FD1616) with white text.
LoadingButton *button(const QString &text);
// A field under its label (grey, 14 px, medium), 4 px apart, with an error
// line below it that shows only while it holds a text.
QWidget *labelled(const QString &label, QWidget *field, QLabel **error = nullptr);
// A text box of three lines with a hint.
QPlainTextEdit *observationsField(const QString &hint);

} // namespace RhForms

// "Solicitação de Contracheque": the year (required), the month (a choice
// of the twelve month names, "Janeiro" at first) and observations. A valid
// form notes the request in the debug log and closes accepted; nothing is
// sent to the backend (the page then says the feature is not built yet).
class PayslipDialog : public StandardDialog {
    Q_OBJECT
public:
    explicit PayslipDialog(QWidget *parent = nullptr);

    static const QStringList &monthNames();

    TextField *yearField() const { return m_year; }
    QComboBox *monthField() const { return m_month; }
    QPlainTextEdit *observationsField() const { return m_observations; }
    QPushButton *submitButton() const;
    // The month the form holds ("Janeiro" until another is chosen).
    QString month() const { return m_monthText; }

private:
    PayslipDialog(TextField *year, QComboBox *month, QPlainTextEdit *observations, LoadingButton *submit,
                  QWidget *parent);
    void submit();

    TextField *m_year;
    QComboBox *m_month;
    QPlainTextEdit *m_observations;
    LoadingButton *m_submit;
    QString m_monthText;
};

// A form not built yet: its title, "Este recurso ainda não foi
// implementado." and "FECHAR", which closes it.
class PlaceholderDialog : public StandardDialog {
    Q_OBJECT
public:
    explicit PlaceholderDialog(const QString &title, QWidget *parent = nullptr);

    static const QString &text();
    QPushButton *closeFormButton() const { return m_close; }

private:
    PlaceholderDialog(const QString &title, QPushButton *close, QWidget *parent);

    QPushButton *m_close;
};
