/*
 * Asks for a time of day in a modal dialog and gives it back, or nothing when the dialog is not
 * accepted. The static pick() creates the dialog, blocks in exec() and reads the edit afterwards;
 * the buttons only end exec() with a result.
 */
#include "widgets/common/time_picker_dialog.h"

#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

TimePickerDialog::TimePickerDialog(QTime initial, const QString &helpText, QWidget *parent)
    : RoundedDialog(parent), m_edit(new QTimeEdit(initial)), m_ok(new QPushButton(QStringLiteral("OK"))),
      m_cancel(new QPushButton(QStringLiteral("Cancelar")))
{
    setObjectName(QStringLiteral("timePickerDialog"));
    setWindowTitle(helpText);
    setMaximumDialogWidth(320);
    auto *layout = new QVBoxLayout(surface());
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(16);

    auto *help = Theme::label(helpText, 13, QFont::Medium, Theme::greyDark);
    help->setObjectName(QStringLiteral("helpText"));
    help->setWordWrap(true);
    layout->addWidget(help);

    // A 24-hour clock with leading zeros: five past two in the afternoon reads 14:05.
    m_edit->setDisplayFormat(QStringLiteral("HH:mm"));
    // Typed, or changed with the arrow keys, or with the wheel over the hour
    // or the minutes once clicked (WheelGuard: not for the focus the dialog
    // opens with).
    m_edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_edit->setAlignment(Qt::AlignCenter);
    m_edit->setMinimumHeight(64);
    Theme::setTextStyle(m_edit, 36, QFont::Normal);
    layout->addWidget(m_edit);

    m_cancel->setProperty("variant", QStringLiteral("text"));
    // Otherwise focus on this button would take the default role, and with it Enter, from OK.
    m_cancel->setAutoDefault(false);
    m_ok->setProperty("variant", QStringLiteral("text"));
    m_ok->setProperty("emphasis", QStringLiteral("bold"));
    m_ok->setDefault(true);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(m_cancel);
    actions->addWidget(m_ok);
    layout->addLayout(actions);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

std::optional<QTime> TimePickerDialog::pick(QWidget *parent, QTime initial, const QString &helpText)
{
    // exec() runs its own event loop, in which the parent may be destroyed and the dialog with it;
    // the QPointer is then null.
    QPointer<TimePickerDialog> dialog = new TimePickerDialog(initial, helpText, parent);
    const int result = dialog->exec();
    if (!dialog)
        return std::nullopt;
    const QTime chosen = dialog->time();
    // Deletion waits for the event loop, so the time is copied out first.
    dialog->deleteLater();
    if (result != QDialog::Accepted)
        return std::nullopt;
    return chosen;
}

QTime TimePickerDialog::time() const { return m_edit->time(); }

// QTimeEdit ignores an invalid time and keeps the one it has.
void TimePickerDialog::setTime(QTime time) { m_edit->setTime(time); }
