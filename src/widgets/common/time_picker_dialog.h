#pragma once

#include "widgets/common/rounded_dialog.h"

#include <QTime>

#include <optional>

class QPushButton;
class QTimeEdit;

// Asks for a time of day: a help text above a large "HH:mm" field, and
// "Cancelar" / "OK". Escape cancels.
//
//     const std::optional<QTime> start =
//         TimePickerDialog::pick(this, QTime(8, 0), QStringLiteral("Selecione o Horário de Início"));
//     if (!start) return;   // cancelled
class TimePickerDialog : public RoundedDialog {
    Q_OBJECT
public:
    TimePickerDialog(QTime initial, const QString &helpText, QWidget *parent = nullptr);

    // Runs the dialog modally; no value when it was cancelled.
    static std::optional<QTime> pick(QWidget *parent, QTime initial, const QString &helpText);

    QTime time() const;
    void setTime(QTime time);
    QTimeEdit *timeEdit() const { return m_edit; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QTimeEdit *m_edit;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
