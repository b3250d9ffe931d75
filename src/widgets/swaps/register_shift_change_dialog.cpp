/*
 * Collects a substitute for one duty and hands the registration to m_records, which also supplies
 * the doctor list. The constructor builds the form, connects the controller's signals and then
 * asks for the list; showDoctors turns the loading page into the field or the error. submit checks
 * the choice and starts the registration, and the answer comes back through signals:
 * showSubmitting locks and unlocks the form, registered closes it, and showFeedback picks the
 * window for the message. Whether a registration is running is read from the controller, so the
 * dialog keeps no flag of its own.
 */
#include "widgets/swaps/register_shift_change_dialog.h"

#include "controllers/reference_data.h"
#include "controllers/schedule/shift_change_records_controller.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/flow_layout.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/thin_progress_bar.h"
#include "widgets/common/doctor_combo_field.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString kLoadError = QStringLiteral("Erro ao carregar médicos.");
const QString kChooseSubstitute = QStringLiteral("Por favor, selecione o médico substituto.");

// The values 0, 1 and 2 are the page indexes in m_field, so the pages must be inserted in this
// order. The last enumerator hides the enum's own name in plain use.
enum FieldPage { LoadingPage, ErrorPage, FieldPage };

} // namespace

RegisterShiftChangeDialog::RegisterShiftChangeDialog(QString outgoingDoctor, QString unit, QString shiftTime,
                                                     std::function<void()> onRegistered, QWidget *parent)
    : RoundedDialog(parent), m_outgoing(std::move(outgoingDoctor)), m_unit(std::move(unit)),
      m_shiftTime(std::move(shiftTime)), m_onRegistered(std::move(onRegistered)),
      m_records(new ShiftChangeRecordsController(this)),
      m_title(Theme::label(QStringLiteral("Registrar Troca de Plantão"), 20, QFont::DemiBold, Theme::textPrimary)),
      m_progress(new ThinProgressBar), m_field(new QStackedWidget),
      m_loadError(Theme::label(kLoadError, 14, QFont::Normal, Theme::failure)),
      m_substitute(new DoctorComboField(QStringLiteral("Médico que entra"))),
      m_cancel(AppAlertDialog::textButton(QStringLiteral("Cancelar"))),
      m_register(new QPushButton(QStringLiteral("Registrar")))
{
    setObjectName(QStringLiteral("registerShiftChangeDialog"));
    setWindowTitle(m_title->text());
    setMaximumDialogWidth(460);

    auto *layout = new QVBoxLayout(surface());
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);
    m_title->setWordWrap(true);
    layout->addWidget(m_title);

    auto *content = new QWidget;
    auto *column = Layouts::column(content, {0, 0, 0, 0}, 8);
    // A thin bar that runs while the registration is sent.
    m_progress->setObjectName(QStringLiteral("submitProgress"));
    column->addWidget(m_progress);
    for (const QString &line : {QStringLiteral("Médico que sai: ") + m_outgoing, QStringLiteral("Unidade: ") + m_unit,
                                QStringLiteral("Horário: ") + m_shiftTime}) {
        auto *label = Theme::label(line, 14, QFont::Normal, Theme::textPrimary);
        // Names and units come from the caller; as plain text, a "<" in them is shown and not read
        // as markup.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        m_lines.append(label);
        column->addWidget(label);
    }
    column->addSpacing(8);

    auto *loading = new QWidget;
    auto *ringRow = new QVBoxLayout(loading);
    ringRow->setContentsMargins(0, 8, 0, 8);
    ringRow->addWidget(new ProgressRing(Theme::brandRed, 28, 3), 0, Qt::AlignCenter);
    m_loadError->setObjectName(QStringLiteral("doctorLoadError"));
    m_substitute->setObjectName(QStringLiteral("substituteField"));
    // Each page goes in at the index its enumerator names, which the later setCurrentIndex calls
    // and loadErrorText rely on.
    m_field->insertWidget(LoadingPage, loading);
    m_field->insertWidget(ErrorPage, m_loadError);
    m_field->insertWidget(FieldPage, m_substitute);
    m_field->setCurrentIndex(LoadingPage);
    column->addWidget(m_field);

    layout->addWidget(new DialogScrollArea(content), 1);

    auto *actions = new FlowLayout(8, 8, Qt::AlignRight);
    actions->setContentsMargins(0, 8, 0, 0);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_register->setObjectName(QStringLiteral("registerButton"));
    // In a dialog, an auto-default button can be pressed by Enter from another field; this one
    // needs a deliberate click or key press on itself.
    m_register->setAutoDefault(false);
    m_register->setCursor(Qt::PointingHandCursor);
    actions->addWidget(m_cancel);
    actions->addWidget(m_register);
    layout->addLayout(actions);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_register, &QPushButton::clicked, this, &RegisterShiftChangeDialog::submit);
    // Choosing a doctor clears the validation text at once. An empty selection leaves it standing.
    connect(m_substitute, &DoctorComboField::selectionChanged, this, [this] {
        if (m_substitute->selectedDoctor())
            m_substitute->setError(QString());
    });
    connect(m_records, &ShiftChangeRecordsController::savingChanged, this, &RegisterShiftChangeDialog::showSubmitting);
    connect(m_records, &ShiftChangeRecordsController::saved, this, &RegisterShiftChangeDialog::registered);
    connect(m_records, &ShiftChangeRecordsController::feedback, this, &RegisterShiftChangeDialog::showFeedback);
    connect(m_records->references(), &ReferenceData::doctorsSettled, this, &RegisterShiftChangeDialog::showDoctors);
    // Asked for after the connections are made, so that showDoctors is reached even if the answer
    // comes at once.
    m_records->references()->reloadDoctors();
}

bool RegisterShiftChangeDialog::isLoadingDoctors() const
{
    return m_records->references()->doctorsState() == ReferenceData::State::Loading;
}

bool RegisterShiftChangeDialog::isSubmitting() const { return m_records->isSaving(); }

QString RegisterShiftChangeDialog::title() const { return m_title->text(); }

// Reads the labels themselves, so the result is the text on screen, in the order sender, unit,
// time.
QStringList RegisterShiftChangeDialog::dutyLines() const
{
    QStringList lines;
    for (const QLabel *label : m_lines)
        lines.append(label->text());
    return lines;
}

QString RegisterShiftChangeDialog::loadErrorText() const
{
    // The label holds its text from the start, so the page in front decides whether there is an
    // error to report.
    return m_field->currentIndex() == ErrorPage ? m_loadError->text() : QString();
}

QString RegisterShiftChangeDialog::validationText() const { return m_substitute->errorText(); }

void RegisterShiftChangeDialog::showDoctors()
{
    const QList<Medico> &doctors = m_records->references()->doctors();
    // An empty list counts as a failed load. The test comes before the filter: a list holding just
    // the leaving doctor still opens the field, with nobody to offer.
    if (doctors.isEmpty()) {
        m_field->setCurrentIndex(ErrorPage);
        return;
    }
    // The doctor who leaves is not offered, nor anyone else of exactly that name.
    QList<Medico> offered;
    // The comparison is by exact text: with "Ana" leaving, "Ana" is dropped while "ana" and "Ana
    // Lima" stay.
    for (const Medico &doctor : doctors) {
        if (doctor.name != m_outgoing)
            offered.append(doctor);
    }
    m_substitute->setDoctors(offered);
    m_field->setCurrentIndex(FieldPage);
}

// Runs on each savingChanged, at the start and at the end alike, so both directions are set from
// the one value. The fields are locked meanwhile, so that the choice on screen stays the one being
// sent and Cancelar cannot close the dialog midway.
void RegisterShiftChangeDialog::showSubmitting()
{
    const bool submitting = m_records->isSaving();
    m_progress->setVisible(submitting);
    m_register->setText(submitting ? QStringLiteral("Registrando...") : QStringLiteral("Registrar"));
    m_register->setEnabled(!submitting);
    m_cancel->setEnabled(!submitting);
    m_substitute->setEnabled(!submitting);
}

void RegisterShiftChangeDialog::submit()
{
    // Keeps a second call from starting another registration while one is running.
    if (m_records->isSaving())
        return;
    const std::optional<Medico> substitute = m_substitute->selectedDoctor();
    if (!substitute) {
        // While the list is loading or has failed there is no field on screen to carry the
        // message, so the click does nothing.
        if (m_field->currentIndex() == FieldPage)
            m_substitute->setError(kChooseSubstitute);
        return;
    }
    m_substitute->setError(QString());
    // The substitute is passed on by name, like the leaving doctor; no identifier goes along.
    m_records->registerSwap(m_outgoing, m_unit, m_shiftTime, substitute->name);
}

void RegisterShiftChangeDialog::registered()
{
    // Closes before the callback runs, so whatever the callback refreshes or opens is not behind
    // this modal dialog. With WA_DeleteOnClose the deletion is deferred to the event loop, which
    // leaves m_onRegistered usable here.
    accept();
    if (m_onRegistered)
        m_onRegistered();
}

void RegisterShiftChangeDialog::showFeedback(const Feedback &message)
{
    // Anything but a success is shown on the dialog, whose field is left as it was for another
    // try. Without a parent widget, a success message has no window and is dropped.
    if (message.kind != Feedback::Success) {
        SnackBar::show(this, message);
        return;
    }
    // A success closed the dialog: its message belongs to the main window,
    // which outlives it.
    if (QWidget *window = parentWidget() ? parentWidget()->window() : nullptr)
        SnackBar::show(window, message);
}
