/*
 * Builds a modal form that adds or edits one shift swap record and hands it to a records
 * controller. Existing values are normalised and matched back to doctors when the form is built;
 * on submit they are validated, turned into a record and sent. The dialog does not close on
 * submit: it remembers the sent record in m_sent, locks itself through setSubmitting, and closes
 * when the controller's saved signal brings an equal record back. If saving ends without that
 * signal, the form unlocks and keeps its input.
 */
#include "widgets/schedule/add_shift_change_dialog.h"

#include "controllers/schedule/shift_change_records_controller.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/behaviour/picker_opener.h"
#include "widgets/common/date_picker_dialog.h"
#include "widgets/common/flow_layout.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/text_field.h"
#include "widgets/common/doctor_combo_field.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace {

const QString kRequiredText = QStringLiteral("Campo obrigatório");
// Shared by prefillDate and the date picker, so both write the field in the same shape.
const QString kSwapDateFormat = QStringLiteral("dd/MM/yyyy");

// Each doctor once, in list order (a record given twice is offered once).
QList<Medico> distinct(const QList<Medico> &doctors)
{
    QList<Medico> out;
    for (const Medico &doctor : doctors) {
        if (!out.contains(doctor))
            out.append(doctor);
    }
    return out;
}

// Records store doctors by name while the combo fields select by id, so editing needs this way
// back. The match is exact, and with two doctors of the same name the first one wins.
std::optional<int> idOfName(const QList<Medico> &doctors, const QString &name)
{
    for (const Medico &doctor : doctors) {
        if (doctor.name == name)
            return doctor.id;
    }
    return std::nullopt;
}

} // namespace

// Brings a recorded day/month[/year] text into dd/MM/yyyy and returns it untouched when it can't
// be read as a real date. With today in 2025, "5/3" gives "05/03/2025" and "5/3/2023" gives
// "05/03/2023", while "5/3/23" and "31/02" come back as they are.
QString AddShiftChangeDialog::prefillDate(const QString &recordDate, const QDate &today)
{
    const QStringList parts = recordDate.split(QLatin1Char('/'));
    if (parts.size() < 2)
        return recordDate;
    bool dayOk = false;
    bool monthOk = false;
    const int day = parts.at(0).trimmed().toInt(&dayOk);
    const int month = parts.at(1).trimmed().toInt(&monthOk);
    int year = today.year();
    if (parts.size() >= 3) {
        // The record's own year stays; only a date written without one
        // takes the current year.
        const QString yearText = parts.at(2).trimmed();
        bool yearOk = false;
        const int own = yearText.toInt(&yearOk);
        // Without the length check "23" would parse as the year 23 instead of being left alone.
        if (!yearOk || yearText.size() != 4)
            return recordDate;
        year = own;
    }
    const QDate date(year, month, day);
    if (!dayOk || !monthOk || !date.isValid())
        return recordDate;
    return date.toString(kSwapDateFormat);
}

// The title and the submit label read m_shift because shiftToEdit has been moved from. Members are
// initialised in declaration order, so the class must declare m_shift ahead of both.
AddShiftChangeDialog::AddShiftChangeDialog(ShiftChangeRecordsController *records, QList<Medico> doctors,
                                           std::optional<TrocaPlantao> shiftToEdit, QWidget *parent)
    : RoundedDialog(parent), m_records(records), m_doctors(std::move(doctors)), m_shift(std::move(shiftToEdit)),
      m_title(Theme::label(m_shift ? QStringLiteral("Editar Troca") : QStringLiteral("Adicionar Troca"), 20,
                           QFont::DemiBold, Theme::textPrimary)),
      m_date(new TextField(QStringLiteral("Data da Troca"))),
      m_unit(new TextField(QStringLiteral("Unidade (Ex: Centro)"))),
      m_time(new TextField(QStringLiteral("Horário (Ex: 08h-13h)"))),
      m_from(new DoctorComboField(QStringLiteral("Médico que sai"))),
      m_to(new DoctorComboField(QStringLiteral("Médico que entra"))),
      m_cancel(AppAlertDialog::textButton(QStringLiteral("CANCELAR"))),
      m_submit(new LoadingButton(m_shift ? QStringLiteral("SALVAR") : QStringLiteral("ADICIONAR")))
{
    setObjectName(QStringLiteral("addShiftChangeDialog"));
    setWindowTitle(m_title->text());
    setMaximumDialogWidth(480);

    auto *layout = new QVBoxLayout(surface());
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);
    m_title->setObjectName(QStringLiteral("dialogTitle"));
    layout->addWidget(m_title);

    auto *form = new QWidget;
    auto *fields = Layouts::column(form, {0, 0, 4, 0}, 16);
    const auto required = [](const QString &text) { return text.isEmpty() ? kRequiredText : QString(); };
    for (TextField *field : {m_date, m_unit, m_time})
        field->setValidator(required);
    m_date->setObjectName(QStringLiteral("dateField"));
    m_unit->setObjectName(QStringLiteral("unitField"));
    m_time->setObjectName(QStringLiteral("timeField"));
    m_from->setObjectName(QStringLiteral("fromField"));
    m_to->setObjectName(QStringLiteral("toField"));
    // Typing is off, so the date comes only from the prefill or the picker. The icon and the
    // opener attached below both end in openDatePicker.
    m_date->lineEdit()->setReadOnly(true);
    QAction *pick = m_date->lineEdit()->addAction(IconFont::icon(Glyphs::calendarToday, Theme::greyDark, 20),
                                                  QLineEdit::TrailingPosition);
    connect(pick, &QAction::triggered, this, &AddShiftChangeDialog::openDatePicker);
    PickerOpener::attach(m_date->lineEdit(), [this] { openDatePicker(); });
    fields->addWidget(m_date);
    fields->addWidget(m_unit);
    fields->addWidget(m_time);
    fields->addWidget(m_from);
    fields->addWidget(m_to);
    // The stretch of 1 gives spare height to the form, which scrolls while the title and buttons
    // stay in view.
    layout->addWidget(new DialogScrollArea(form), 1);

    auto *actions = new FlowLayout(8, 8, Qt::AlignRight);
    actions->setContentsMargins(0, 8, 0, 0);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_submit->setObjectName(QStringLiteral("submitButton"));
    // QDialog lets auto-default buttons answer Enter; with this off, Enter in a field doesn't
    // submit through this button.
    m_submit->setAutoDefault(false);
    m_submit->setCursor(Qt::PointingHandCursor);
    actions->addWidget(m_cancel);
    actions->addWidget(m_submit);
    layout->addLayout(actions);

    const QList<Medico> offered = distinct(m_doctors);
    m_from->setDoctors(offered);
    m_to->setDoctors(offered);
    if (m_shift) {
        m_date->setText(prefillDate(m_shift->date, QDate::currentDate()));
        m_unit->setText(m_shift->unit);
        m_time->setText(m_shift->time);
        // A recorded name that matches no doctor leaves the choice open, so
        // the person picks one instead of saving another doctor silently.
        m_from->selectId(idOfName(m_doctors, m_shift->from));
        m_to->selectId(idOfName(m_doctors, m_shift->to));
    }

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_submit, &QPushButton::clicked, this, &AddShiftChangeDialog::submit);
    // Without a controller the form still shows, but submit returns at once.
    if (m_records) {
        connect(m_records, &ShiftChangeRecordsController::savingChanged, this, [this] {
            // The m_sent test ignores saves that started elsewhere before this dialog sent
            // anything.
            if (m_sent && !m_records->isSaving())
                setSubmitting(false);
        });
        // The answer to this dialog's save closes it; a failure (told by the
        // controller's owner) leaves it open for another try.
        connect(m_records, &ShiftChangeRecordsController::saved, this, [this](const TrocaPlantao &record) {
            // An empty m_sent equals no record, so other saves can't close a dialog that is not
            // waiting.
            if (m_sent != record)
                return;
            m_sent.reset();
            setSubmitting(false);
            accept();
        });
    }
}

QString AddShiftChangeDialog::title() const { return m_title->text(); }

void AddShiftChangeDialog::openDatePicker()
{
    // One picker at a time, and none during a save. The picker deletes itself on close, so
    // m_picker must become null then, or the date could be picked only once.
    if (m_picker || m_submitting)
        return;
    // Always opens on today, whatever the field holds.
    auto *picker = new DatePickerDialog(QStringLiteral("Data da Troca"), QDate(2020, 1, 1), QDate(2100, 1, 1),
                                        QDate::currentDate(), this);
    picker->setObjectName(QStringLiteral("shiftChangeDatePicker"));
    picker->setAttribute(Qt::WA_DeleteOnClose);
    connect(picker, &DatePickerDialog::chosen, this, [this](QDate date) { m_date->setText(date.toString(kSwapDateFormat)); });
    m_picker = picker;
    // open() returns immediately; the chosen date arrives later through the signal connected
    // above.
    picker->open();
}

// Checks each field even after one has failed, so the person sees all the missing ones together; a
// doctor field that is now filled loses its error.
bool AddShiftChangeDialog::validate()
{
    bool valid = TextField::validateAll({m_date, m_unit, m_time});
    for (DoctorComboField *field : {m_from, m_to}) {
        const bool chosen = field->selectedDoctor().has_value();
        field->setError(chosen ? QString() : kRequiredText);
        valid = valid && chosen;
    }
    return valid;
}

void AddShiftChangeDialog::setSubmitting(bool submitting)
{
    m_submitting = submitting;
    m_submit->setBusy(submitting);
    m_cancel->setEnabled(!submitting);
}

// Turns a selected id back into the name the record stores; an unknown id gives an empty string.
QString AddShiftChangeDialog::nameOf(int id) const
{
    for (const Medico &doctor : m_doctors) {
        if (doctor.id == id)
            return doctor.name;
    }
    return QString();
}

void AddShiftChangeDialog::submit()
{
    // validate() must pass before the code below dereferences selectedDoctor() of both fields.
    if (m_submitting || !m_records || !validate())
        return;
    TrocaPlantao record;
    // An edit keeps the id of the record being changed; a new one keeps the default id.
    if (m_shift)
        record.id = m_shift->id;
    record.date = m_date->text();
    record.unit = m_unit->text();
    record.time = m_time->text();
    record.from = nameOf(m_from->selectedDoctor()->id);
    record.to = nameOf(m_to->selectedDoctor()->id);
    // Both steps come before the controller call: if saved were emitted during that call, an unset
    // m_sent would miss the answer and a later lock would leave the form busy.
    m_sent = record;
    setSubmitting(true);
    if (m_shift)
        m_records->editRecord(record);
    else
        m_records->addRecord(record);
}
