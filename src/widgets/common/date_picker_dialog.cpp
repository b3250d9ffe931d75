/*
 * Builds a month calendar limited to a range of days, where choosing a day accepts the dialog at
 * once. pick() runs it in a nested event loop and turns the outcome into an optional day; a caller
 * that does not block listens to chosen() instead. Both ways rely on the calendar holding the
 * chosen day as its selection.
 */
#include "widgets/common/date_picker_dialog.h"

#include "widgets/common/app_alert_dialog.h"
#include "widgets/theme/theme.h"

#include <QCalendarWidget>
#include <QFrame>
#include <algorithm>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Days outside the range cannot be chosen, and look it: their number in the
// disabled grey, whichever month they belong to.
class RangeCalendar : public QCalendarWidget {
protected:
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override
    {
        // Both ends of the range count as inside. Other days are drawn here in full, background
        // included, as the base class is not called for them.
        if (date >= minimumDate() && date <= maximumDate()) {
            QCalendarWidget::paintCell(painter, rect, date);
            return;
        }
        painter->save();
        painter->fillRect(rect, palette().color(QPalette::Base));
        painter->setPen(Theme::grey400);
        painter->setFont(font());
        painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
        painter->restore();
    }
};

} // namespace

DatePickerDialog::DatePickerDialog(const QString &title, QDate first, QDate last, QDate start, QWidget *parent)
    : RoundedDialog(parent), m_calendar(new RangeCalendar), m_cancel(AppAlertDialog::textButton(QStringLiteral("Cancelar")))
{
    setObjectName(QStringLiteral("datePickerDialog"));
    setWindowTitle(Theme::plainWindowTitle(title));
    setMaximumDialogWidth(380);
    auto *layout = new QVBoxLayout(surface());
    layout->setContentsMargins(16, 16, 16, 8);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    m_calendar->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setDateRange(first, last);
    // Needs first <= last, which std::clamp requires. With a range from 10 to 20 May, a start of 3
    // May selects the 10th and one of 25 May the 20th.
    m_calendar->setSelectedDate(std::clamp(start, first, last));
    layout->addWidget(m_calendar);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_cancel);
    // Calendar and button were made without a parent; being added to the layouts of surface()
    // makes it their parent, and so their owner.
    layout->addLayout(row);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    const auto choose = [this](QDate day) {
        // Accepted before the signal goes out, so that a slot of chosen() already finds the dialog
        // closed with its result set.
        accept();
        Q_EMIT chosen(day);
    };
    connect(m_calendar, &QCalendarWidget::clicked, this, choose);
    connect(m_calendar, &QCalendarWidget::activated, this, choose);
}

std::optional<QDate> DatePickerDialog::pick(QWidget *parent, const QString &title, QDate first, QDate last, QDate start)
{
    // The parent may be destroyed while exec() runs and take the dialog with it; the guarded
    // pointer is then null, which counts as cancelled.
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
