#pragma once

#include "widgets/common/rounded_dialog.h"

#include <QDate>

#include <optional>

class QCalendarWidget;
class QPushButton;

// Asks for a day in a range: a pt-BR month calendar and "Cancelar"; a click
// (or Enter) on a day chooses it and closes the dialog. A start day outside
// the range opens on the nearest day inside it.
//
//     const std::optional<QDate> day = DatePickerDialog::pick(this, QStringLiteral("Data"),
//                                                             QDate(2024, 1, 1), QDate(2101, 1, 1), shown);
//     if (!day) return;   // cancelled
//
// Opened without blocking, `chosen` gives the day once the dialog accepted.
class DatePickerDialog : public RoundedDialog {
    Q_OBJECT
public:
    DatePickerDialog(const QString &title, QDate first, QDate last, QDate start, QWidget *parent = nullptr);

    // Runs the dialog modally; no value when it was cancelled.
    static std::optional<QDate> pick(QWidget *parent, const QString &title, QDate first, QDate last, QDate start);

    QDate selectedDate() const;
    QCalendarWidget *calendar() const { return m_calendar; }
    QPushButton *cancelButton() const { return m_cancel; }

Q_SIGNALS:
    void chosen(QDate day);

private:
    QCalendarWidget *m_calendar;
    QPushButton *m_cancel;
};
