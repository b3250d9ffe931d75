#include "widgets/common/date_picker_dialog.h"

#include "widgets/common/alert_dialog.h"

#include <QCalendarWidget>
#include <QFrame>
#include <algorithm>
#include <QHBoxLayout>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

DatePickerDialog::DatePickerDialog(const QString &title, QDate first, QDate last, QDate start, QWidget *parent)
    : RoundedDialog(parent), m_calendar(new QCalendarWidget), m_cancel(AppAlertDialog::textButton(QStringLiteral("Cancelar")))
{
    setObjectName(QStringLiteral("datePickerDialog"));
    setWindowTitle(title);
    setMaximumDialogWidth(380);
    auto *layout = new QVBoxLayout(surface());
    layout->setContentsMargins(16, 16, 16, 8);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    m_calendar->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setDateRange(first, last);
    m_calendar->setSelectedDate(std::clamp(start, first, last));
    layout->addWidget(m_calendar);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_cancel);
    layout->addLayout(row);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    const auto choose = [this](QDate day) {
        accept();
        Q_EMIT chosen(day);
    };
    connect(m_calendar, &QCalendarWidget::clicked, this, choose);
    connect(m_calendar, &QCalendarWidget::activated, this, choose);
}

std::optional<QDate> DatePickerDialog::pick(QWidget *parent, const QString &title, QDate first, QDate last, QDate start)
{
    QPointer<DatePickerDialog> dialog = new DatePickerDialog(title, first, last, start, parent);
    const int result = dialog->exec();
    if (!dialog)
        return std::nullopt;
    const QDate chosen = dialog->selectedDate();
    dialog->deleteLater();
    if (result != QDialog::Accepted)
        return std::nullopt;
    return chosen;
}

QDate DatePickerDialog::selectedDate() const { return m_calendar->selectedDate(); }
