/*
 * Adds or edits one weekly time slot of a unit: a weekday, a start and an end. m_start and m_end
 * hold the times and stay empty until known; selectTime changes them through the picker, and
 * refresh writes them to the two buttons and the note. submit checks the form and hands it to the
 * HorariosAdminController, whose horarioSaved closes the dialog. Given a slot, the form edits it
 * with the weekday fixed; without one, it creates a slot.
 */
#include "widgets/admin/horarios/add_edit_horario_dialog.h"

#include "controllers/admin/horarios_admin_controller.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/time_picker_dialog.h"
#include "widgets/theme/theme.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The caption is kept as a property because refresh rebuilds the whole button text from it. Until
// refresh has run, the button is blank.
QPushButton *timeRow(const QString &label)
{
    auto *button = new QPushButton;
    button->setProperty("variant", QStringLiteral("text"));
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("label", label);
    button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; color: rgba(0,0,0,222); padding: 8px 4px; }"));
    return button;
}

} // namespace

// The horario argument is moved into m_horario, so the body must read the member and not the
// emptied argument.
AddEditHorarioDialog::AddEditHorarioDialog(HorariosAdminController *controller, int unidadeId,
                                           std::optional<Horario> horario, std::optional<int> diaSemana,
                                           QWidget *parent)
    : RoundedDialog(parent), m_controller(controller), m_unidadeId(unidadeId), m_horario(std::move(horario)),
      m_timePicker(&TimePickerDialog::pick), m_weekday(new QComboBox),
      m_weekdayError(Theme::label(QString(), 12, QFont::Normal, Theme::errorText)),
      m_startButton(timeRow(QStringLiteral("Horário de Início"))), m_endButton(timeRow(QStringLiteral("Horário de Fim"))),
      m_note(Theme::label(QStringLiteral("Início e Fim são obrigatórios."), 12, QFont::Normal, Theme::failure)),
      m_save(new QPushButton(QStringLiteral("Salvar")))
{
    setObjectName(QStringLiteral("addEditHorarioDialog"));
    setMaximumDialogWidth(420);
    auto *column = new QVBoxLayout(surface());
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    auto *title = Theme::label(m_horario ? QStringLiteral("Editar Horário") : QStringLiteral("Adicionar Horário"), 20,
                               QFont::DemiBold, Theme::textPrimary);
    title->setObjectName(QStringLiteral("dialogTitle"));
    column->addWidget(title);

    column->addWidget(Theme::label(QStringLiteral("Dia da Semana"), 12, QFont::Medium, Theme::textSecondary));
    m_weekday->setObjectName(QStringLiteral("weekdayField"));
    // The day number is the item's data, one more than its index: day 3 sits at index 2. Look-ups
    // therefore go through findData and currentData.
    for (int day = 1; day <= 7; ++day)
        m_weekday->addItem(HorariosAdmin::weekdayName(day), day);
    if (m_horario) {
        m_weekday->setCurrentIndex(m_weekday->findData(m_horario->diaSemana));
        // Disabling the box stops the user but not the code: submit still reads the slot's day
        // from it.
        m_weekday->setEnabled(false);
        m_start = HorariosAdmin::timeOfDayFromString(m_horario->horarioInicio);
        m_end = HorariosAdmin::timeOfDayFromString(m_horario->horarioFim);
    } else {
        // Without a suggested day nothing is selected, and submit turns the form back until one is
        // picked.
        m_weekday->setCurrentIndex(diaSemana ? m_weekday->findData(*diaSemana) : -1);
    }
    column->addWidget(m_weekday);
    m_weekdayError->setObjectName(QStringLiteral("weekdayError"));
    m_weekdayError->hide();
    column->addWidget(m_weekdayError);

    m_startButton->setObjectName(QStringLiteral("startRow"));
    m_endButton->setObjectName(QStringLiteral("endRow"));
    column->addWidget(m_startButton);
    column->addWidget(m_endButton);
    m_note->setObjectName(QStringLiteral("requiredNote"));
    column->addWidget(m_note);

    auto *cancel = AppAlertDialog::textButton(QStringLiteral("Cancelar"));
    cancel->setObjectName(QStringLiteral("cancel"));
    m_save->setObjectName(QStringLiteral("save"));
    m_save->setCursor(Qt::PointingHandCursor);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(cancel);
    actions->addWidget(m_save);
    column->addLayout(actions);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, [this] { submit(); });
    connect(m_startButton, &QPushButton::clicked, this, [this] { selectTime(true); });
    connect(m_endButton, &QPushButton::clicked, this, [this] { selectTime(false); });
    // The error goes as soon as another day is picked, without waiting for the next "Salvar".
    connect(m_weekday, &QComboBox::currentIndexChanged, this, [this] { m_weekdayError->hide(); });
    connect(controller, &HorariosAdminController::savingChanged, this, &AddEditHorarioDialog::refresh);
    connect(controller, &HorariosAdminController::horarioSaved, this, &QDialog::accept);
    // Closed before the backend answered: that answer is no longer this
    // form's (a saved slot leaves the list as it is).
    connect(this, &QDialog::finished, controller, &HorariosAdminController::dropSave);
    // Gives the time buttons their first text and sets the note and "Salvar" to match.
    refresh();
}

// Asks for the note's own hidden flag, not isVisible, which would be false for as long as the
// dialog itself is not on screen.
bool AddEditHorarioDialog::requiredNoteShown() const { return !m_note->isHidden(); }

QString AddEditHorarioDialog::weekdayError() const { return m_weekdayError->isHidden() ? QString() : m_weekdayError->text(); }

// Brings the buttons, the note and "Salvar" in line with the times and the controller. A start of
// 8:05 reads "Horário de Início: 08:05", a missing one "Horário de Início: Não definido".
void AddEditHorarioDialog::refresh()
{
    const auto text = [](const QPushButton *row, const std::optional<QTime> &time) {
        return row->property("label").toString() + QStringLiteral(": ")
               + (time ? time->toString(QStringLiteral("HH:mm")) : QStringLiteral("Não definido"));
    };
    m_startButton->setText(text(m_startButton, m_start));
    m_endButton->setText(text(m_endButton, m_end));
    m_note->setVisible(!m_start || !m_end);
    // A missing time does not disable the button; the note is on show then, and submit returns
    // without saving.
    m_save->setEnabled(!m_controller || !m_controller->isSaving());
}

void AddEditHorarioDialog::selectTime(bool start)
{
    // A reference to the member itself, so the assignment below changes the start or the end
    // without a second branch.
    std::optional<QTime> &value = start ? m_start : m_end;
    // The picker opens on the time already set, or on the present time if there is none. An empty
    // result leaves the old value as it was.
    const std::optional<QTime> chosen =
        m_timePicker(this, value.value_or(QTime::currentTime()),
                     start ? QStringLiteral("Horário de Início") : QStringLiteral("Horário de Fim"));
    if (!chosen)
        return;
    // Drops seconds and milliseconds, which the present time can bring along: 14:30:25 is stored
    // as 14:30.
    value = QTime(chosen->hour(), chosen->minute());
    refresh();
}

void AddEditHorarioDialog::submit()
{
    // With nothing selected currentData is an invalid QVariant and toInt gives 0, which the range
    // check below catches.
    const int diaSemana = m_weekday->currentData().toInt();
    if (diaSemana < 1 || diaSemana > 7) {
        m_weekdayError->setText(QStringLiteral("Selecione um dia"));
        m_weekdayError->show();
        return;
    }
    // No message is needed here for a missing time, because refresh keeps the note visible until
    // both are set.
    if (!m_start || !m_end || !m_controller)
        return;
    // An empty id stands for a new slot.
    const std::optional<int> horarioId = m_horario ? std::optional<int>(m_horario->id) : std::nullopt;
    // The dialog stays open after this call and closes when horarioSaved arrives.
    m_controller->saveHorario(horarioId, m_unidadeId, diaSemana, *m_start, *m_end);
}
