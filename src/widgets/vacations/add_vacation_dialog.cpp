/*
 * Collects an employee, a start and an end day and optional notes for a vacation, with the form's
 * state held by a VacationRequestController. Changes travel in a circle: a field's signal calls
 * the controller, its changed signal runs redraw, and redraw writes the dates, errors and busy
 * state back into the widgets. The constructor makes the connections, then starts loading the
 * employees; the choice field is filled once, when that load has succeeded. The controller's
 * created signal closes the dialog as accepted, and its feedback appears in a snack bar.
 */
#include "widgets/vacations/add_vacation_dialog.h"

#include "controllers/vacations/vacation_request_controller.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/choice_field.h"
#include "widgets/common/date_picker_dialog.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/wrapped_label.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

const QString kRequired = QStringLiteral("Campo obrigatório");
const QString kEndBeforeStart = QStringLiteral("A data de fim não pode ser anterior à data de início.");

LoadingButton *makeSubmitButton()
{
    return LoadingButton::submit(QStringLiteral("Agendar"), QStringLiteral("submit"));
}

} // namespace

// The current date is read once, when the dialog is made, and handed to the controller.
AddVacationDialog::AddVacationDialog(QWidget *parent)
    : AddVacationDialog(new VacationRequestController(QDate::currentDate()), parent)
{
}

// The base class needs the content and the buttons as arguments before any member exists, and the
// members must point to the same objects. Making them here and passing them on as parameters
// serves both.
AddVacationDialog::AddVacationDialog(VacationRequestController *form, QWidget *parent)
    : AddVacationDialog(form, new QWidget, AppAlertDialog::textButton(QStringLiteral("Cancelar")), makeSubmitButton(),
                        parent)
{
}

AddVacationDialog::AddVacationDialog(VacationRequestController *form, QWidget *content, QPushButton *cancel,
                                     LoadingButton *submit, QWidget *parent)
    : StandardDialog(QStringLiteral("Agendar Férias"), content, {cancel, submit}, 500, true, parent), m_form(form),
      m_pickDay(&DatePickerDialog::pick), m_ringHolder(new QWidget),
      m_employee(new ChoiceField(QStringLiteral("Funcionário"))), m_employeeMessage(new WrappedLabel),
      m_startField(new VacationDateField(QStringLiteral("Data de Início"))),
      m_endField(new VacationDateField(QStringLiteral("Data de Fim"))), m_observations(new QPlainTextEdit),
      m_cancel(cancel), m_submit(submit)
{
    setObjectName(QStringLiteral("AddVacationDialog"));
    // The dialog owns the controller whichever constructor was used, so a caller that passes one
    // in must not delete it or use it after the dialog is gone.
    m_form->setParent(this);
    m_cancel->setObjectName(QStringLiteral("cancel"));

    auto *column = Layouts::column(content, {0, 0, 0, 0}, 16);

    // The stretches on both sides centre the ring. Because the row lives in a widget of its own,
    // redraw can hide it together with its margins.
    auto *ringRow = new QHBoxLayout(m_ringHolder);
    ringRow->setContentsMargins(0, 4, 0, 4);
    ringRow->addStretch(1);
    auto *ring = new ProgressRing(Theme::brandRed, 28, 3);
    ring->setObjectName(QStringLiteral("employeeRing"));
    ringRow->addWidget(ring);
    ringRow->addStretch(1);
    column->addWidget(m_ringHolder);

    m_employee->setObjectName(QStringLiteral("vacationEmployeeField"));
    m_employee->setHint(QStringLiteral("Selecione o Funcionário"));
    column->addWidget(m_employee);
    m_employeeMessage->setObjectName(QStringLiteral("vacationEmployeeMessage"));
    Theme::setTextColor(m_employeeMessage, Theme::errorText);
    column->addWidget(m_employeeMessage);

    m_startField->setObjectName(QStringLiteral("vacationStartField"));
    m_endField->setObjectName(QStringLiteral("vacationEndField"));
    column->addWidget(m_startField);
    column->addWidget(m_endField);

    auto *observationsLabel = Theme::label(QStringLiteral("Observações (Opcional)"), 13, QFont::Normal, Theme::greyDark);
    m_observations->setObjectName(QStringLiteral("vacationObservations"));
    m_observations->setAccessibleName(observationsLabel->text());
    // A text edit takes Tab as a character by default, which would hold keyboard users in the
    // notes.
    m_observations->setTabChangesFocus(true);
    // Room for three lines of the current font plus 20 px: with a line spacing of 18 the height is
    // 3 * 18 + 20 = 74. Longer notes scroll inside the field.
    m_observations->setFixedHeight(m_observations->fontMetrics().lineSpacing() * 3 + 20);
    auto *observations = new QVBoxLayout;
    observations->setSpacing(4);
    observations->addWidget(observationsLabel);
    observations->addWidget(m_observations);
    column->addLayout(observations);

    // Choices carry texts as values, so the id that fillEmployees wrote with QString::number is
    // turned back into a number here. No selection is passed on as nullopt, which keeps it apart
    // from an id of 0.
    connect(m_employee, &ChoiceField::selectionChanged, this, [this] {
        const std::optional<QString> value = m_employee->value();
        m_form->setEmployee(value ? std::optional<int>(value->toInt()) : std::nullopt);
    });
    connect(m_observations, &QPlainTextEdit::textChanged, this,
            [this] { m_form->setObservations(m_observations->toPlainText()); });
    connect(m_startField, &VacationDateField::clicked, this, &AddVacationDialog::pickStart);
    connect(m_endField, &VacationDateField::clicked, this, &AddVacationDialog::pickEnd);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Submitting does not close the dialog by itself; the created signal does, so the entries stay
    // on screen until then.
    connect(m_submit, &QPushButton::clicked, m_form, &VacationRequestController::submit);
    connect(m_form, &VacationRequestController::changed, this, &AddVacationDialog::redraw);
    connect(m_form, &VacationRequestController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    connect(m_form, &VacationRequestController::created, this, &QDialog::accept);
    // Called after the connections, so that a change signalled during the call already reaches
    // redraw. The redraw after it shows the first state even if nothing was signalled.
    m_form->loadEmployees();
    redraw();
}

// Returns the row around the ring, since that is the widget redraw shows and hides; the ring's own
// hidden flag is left alone.
QWidget *AddVacationDialog::employeeRing() const { return m_ringHolder; }

void AddVacationDialog::pickStart()
{
    // Always opens on today, whatever start was picked before.
    const std::optional<QDate> day = m_pickDay(this, QStringLiteral("Data de Início"), m_form->startPickerFirst(),
                                               VacationRequestController::pickerLast(), m_form->today());
    // A picker closed without a day leaves the earlier start in place. A chosen day goes only to
    // the controller, and the field shows it at the next redraw.
    if (day)
        m_form->pickStart(*day);
}

void AddVacationDialog::pickEnd()
{
    // Used twice below, as the earliest day allowed and as the day the picker opens on, so the two
    // cannot disagree.
    const QDate first = m_form->endPickerFirst();
    const std::optional<QDate> day =
        m_pickDay(this, QStringLiteral("Data de Fim"), first, VacationRequestController::pickerLast(), first);
    if (day)
        m_form->pickEnd(*day);
}

void AddVacationDialog::fillEmployees()
{
    QList<ChoiceField::Choice> choices;
    for (const VacationEmployee &employee : m_form->employees())
        choices.append({employee.name, QString::number(employee.id)});
    m_employee->setChoices(choices);
    // Set even when the list is empty. Later redraws then leave the choices alone, and with them
    // the selection already made.
    m_filled = true;
}

// Sets the widgets from the controller's present state and keeps no memory of its own except
// m_filled, so it can follow any change without knowing which one it was.
void AddVacationDialog::redraw()
{
    using EmployeesState = VacationRequestController::EmployeesState;
    const EmployeesState state = m_form->employeesState();
    if (state == EmployeesState::Loaded && !m_filled)
        fillEmployees();
    // Loading shows the ring and Loaded the choice field; after a failure both are hidden and the
    // message below takes their place.
    m_ringHolder->setVisible(state == EmployeesState::Loading);
    m_employee->setVisible(state == EmployeesState::Loaded);
    // Without the list no employee can be chosen, and the dialog says why.
    QString message;
    // A missing employee is reported in one of two places: while the list loads, as a request to
    // wait in this message, and once it is loaded, as an error on the field itself.
    if (state == EmployeesState::Failed)
        message = QStringLiteral("Não foi possível carregar os funcionários: ") + m_form->error();
    else if (state == EmployeesState::Loading && m_form->employeeMissing())
        message = QStringLiteral("Aguarde a lista de funcionários carregar.");
    m_employeeMessage->setText(message);
    // Hidden when there is nothing to say, because an empty label would still take its place and
    // spacing in the column.
    m_employeeMessage->setVisible(!message.isEmpty());
    m_employee->setError(state == EmployeesState::Loaded && m_form->employeeMissing() ? kRequired : QString());

    m_startField->setDate(m_form->period().start);
    m_endField->setDate(m_form->period().end);
    m_startField->setError(m_form->startMissing() ? kRequired : QString());
    // A missing end is tested before a wrong order, so the field shows one text at a time.
    m_endField->setError(m_form->endMissing()       ? kRequired
                         : m_form->endBeforeStart() ? kEndBeforeStart
                                                    : QString());
    // Copied at each redraw, so the button is released again once the controller signals a change
    // and is no longer busy.
    m_submit->setBusy(m_form->isBusy());
}
