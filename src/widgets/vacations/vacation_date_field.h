#pragma once

#include <QDate>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

// Asks for a day between `first` and `last`, starting at `initial`; no value
// when cancelled. The dialogs use DatePickerDialog::pick; tests give their own.
using VacationDayPicker = std::function<std::optional<QDate>(QWidget *parent, const QString &title, QDate first,
                                                             QDate last, QDate initial)>;

// A read-only day field of the vacation dialogs: its label, the day as
// "dd/MM/yyyy" (empty while there is none) and a calendar icon; a press
// emits clicked() (the dialog opens its picker). A validator text can stand
// under it.
class VacationDateField : public QWidget {
    Q_OBJECT
public:
    explicit VacationDateField(const QString &label, QWidget *parent = nullptr);

    void setDate(std::optional<QDate> day);
    QString text() const;
    void setError(const QString &text);
    QString errorText() const;
    QPushButton *button() const { return m_button; }

Q_SIGNALS:
    void clicked();

private:
    QPushButton *m_button;
    QLabel *m_label;
    QLabel *m_value;
    QLabel *m_error;
};
