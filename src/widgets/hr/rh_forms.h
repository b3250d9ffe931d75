#pragma once

#include "widgets/common/standard_dialog.h"

#include <QString>

class LoadingButton;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class TextField;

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
