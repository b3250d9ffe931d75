/*
 * Lets the user re-date one vacation without sending anything: m_period holds a copy of the
 * entry's dates, and the caller reads the result through startDate() and endDate() after
 * acceptance. A click on a field asks m_pickDay for a day, hands it to m_period and redraws.
 */
#include "widgets/vacations/edit_vacation_dates_dialog.h"

#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/date_picker_dialog.h"
#include "widgets/theme/layouts.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QDate kFirst(2020, 1, 1);
const QDate kLast(2100, 1, 1);
} // namespace

// The content and buttons are created here because the base class needs them before this class has
// any members; the private constructor passes the same pointers to both.
EditVacationDatesDialog::EditVacationDatesDialog(const VacationEntry &entry, QWidget *parent)
    : EditVacationDatesDialog(entry, new QWidget, AppAlertDialog::textButton(QStringLiteral("Cancelar")),
                              AppAlertDialog::textButton(QStringLiteral("Salvar")), parent)
{
}

// Both optionals of m_period are filled here and must stay filled, since the pickers and the date
// getters dereference them.
EditVacationDatesDialog::EditVacationDatesDialog(const VacationEntry &entry, QWidget *content, QPushButton *cancel,
                                                 QPushButton *save, QWidget *parent)
    : StandardDialog(QStringLiteral("Editar Férias de ") + entry.userName, content, {cancel, save}, 500, true, parent),
      m_period{entry.startDate.date(), entry.endDate.date()},
      m_pickDay(&DatePickerDialog::pick), m_startField(new VacationDateField(QStringLiteral("Nova Data de Início"))),
      m_endField(new VacationDateField(QStringLiteral("Nova Data de Fim"))), m_cancel(cancel), m_save(save)
{
    setObjectName(QStringLiteral("EditVacationDatesDialog"));
    m_startField->setObjectName(QStringLiteral("vacationStartField"));
    m_endField->setObjectName(QStringLiteral("vacationEndField"));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_save->setObjectName(QStringLiteral("save"));
    auto *column = Layouts::column(content, {0, 0, 0, 0}, 16);
    column->addWidget(m_startField);
    column->addWidget(m_endField);
    connect(m_startField, &VacationDateField::clicked, this, &EditVacationDatesDialog::pickStart);
    connect(m_endField, &VacationDateField::clicked, this, &EditVacationDatesDialog::pickEnd);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &QDialog::accept);
    redraw();
}

void EditVacationDatesDialog::pickStart()
{
    const std::optional<QDate> day = m_pickDay(this, QStringLiteral("Nova Data de Início"), kFirst, kLast, *m_period.start);
    if (!day)
        return;
    m_period.pickStart(*day);
    // Both fields are redrawn because a new start may have moved the end.
    redraw();
}

// The lower limit is the start as it stands now: with a start of 10 March the picker is given 10
// March as its first day, so an earlier end needs an earlier start first.
void EditVacationDatesDialog::pickEnd()
{
    const std::optional<QDate> day = m_pickDay(this, QStringLiteral("Nova Data de Fim"), *m_period.start, kLast, *m_period.end);
    if (!day)
        return;
    m_period.pickEnd(*day);
    redraw();
}

void EditVacationDatesDialog::redraw()
{
    m_startField->setDate(m_period.start);
    m_endField->setDate(m_period.end);
}
