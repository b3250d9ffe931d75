/*
 * Registers a swap for one duty whose outgoing doctor, unit and time the caller fixes, leaving
 * only the substitute to choose. The constructor builds the widgets and then starts the doctor
 * load, and showDoctors turns the stacked field from the ring to either the error text or the
 * choice. submit is a coroutine: it checks the choice, locks the controls through setSubmitting
 * while the service call is awaited, and then either reports the error and unlocks, or closes the
 * dialog and runs the caller's callback.
 */
#include "widgets/dashboard_sections/medico_section/register_shift_change_dialog.h"

#include "widgets/theme/theme.h"
#include "controllers/reference_data.h"
#include "widgets/common/snack_bar.h"
#include "services/errors.h"
#include "utils/api_constants.h"
#include "widgets/common/alert_dialog.h"
#include "widgets/common/flow_layout.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/thin_progress_bar.h"
#include "widgets/dashboard_sections/medico_section/doctor_combo_field.h"

#include <QDate>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString kLoadError = QStringLiteral("Erro ao carregar médicos.");
const QString kChooseSubstitute = QStringLiteral("Por favor, selecione o médico substituto.");

// The values serve as page indexes of m_field, so the pages have to be inserted in this order.
enum FieldPage { LoadingPage, ErrorPage, FieldPage };

// As tall as its content wants; scrolls only when the window is too short.
class ContentScrollArea : public QScrollArea {
public:
    // QScrollArea limits its own size hint; passing on the content's hint lets the dialog open
    // tall enough to show everything.
    QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QSize(); }
    // A small minimum lets the window shrink below the content's height, which is when scrolling
    // starts.
    QSize minimumSizeHint() const override { return {100, 80}; }
};

} // namespace

RegisterShiftChangeDialog::RegisterShiftChangeDialog(QString outgoingDoctor, QString unit, QString shiftTime,
                                                     std::function<void()> onRegistered, QWidget *parent)
    : RoundedDialog(parent), m_outgoing(std::move(outgoingDoctor)), m_unit(std::move(unit)),
      m_shiftTime(std::move(shiftTime)), m_onRegistered(std::move(onRegistered)),
      m_service(ApiConstants::baseUrl()), m_references(new ReferenceData(this)),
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
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // A thin bar that runs while the registration is sent.
    m_progress->setObjectName(QStringLiteral("submitProgress"));
    column->addWidget(m_progress);
    for (const QString &line : {QStringLiteral("Médico que sai: ") + m_outgoing, QStringLiteral("Unidade: ") + m_unit,
                                QStringLiteral("Horário: ") + m_shiftTime}) {
        auto *label = Theme::label(line, 14, QFont::Normal, Theme::textPrimary);
        // Names and units are data, so markup characters in them have to appear as typed and not
        // be read as rich text.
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
    m_field->insertWidget(LoadingPage, loading);
    m_field->insertWidget(ErrorPage, m_loadError);
    m_field->insertWidget(FieldPage, m_substitute);
    m_field->setCurrentIndex(LoadingPage);
    column->addWidget(m_field);

    auto *scroll = new ContentScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    Theme::makeTransparent(scroll);
    layout->addWidget(scroll, 1);

    auto *actions = new FlowLayout(8, 8, Qt::AlignRight);
    actions->setContentsMargins(0, 8, 0, 0);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_register->setObjectName(QStringLiteral("registerButton"));
    // Push buttons in a QDialog are auto-default, which would let Enter in another control send
    // the registration.
    m_register->setAutoDefault(false);
    m_register->setCursor(Qt::PointingHandCursor);
    actions->addWidget(m_cancel);
    actions->addWidget(m_register);
    layout->addLayout(actions);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_register, &QPushButton::clicked, this, [this] { submit(); });
    // The error goes away once a doctor is chosen; a change that leaves nothing selected keeps it.
    connect(m_substitute, &DoctorComboField::selectionChanged, this, [this] {
        if (m_substitute->selectedDoctor())
            m_substitute->setError(QString());
    });
    // Connected before the load starts, so the signal cannot be missed even if the doctors settle
    // at once.
    connect(m_references, &ReferenceData::doctorsSettled, this, &RegisterShiftChangeDialog::showDoctors);
    m_references->reloadDoctors();
}

bool RegisterShiftChangeDialog::isLoadingDoctors() const
{
    return m_references->doctorsState() == ReferenceData::State::Loading;
}

QString RegisterShiftChangeDialog::title() const { return m_title->text(); }

QStringList RegisterShiftChangeDialog::dutyLines() const
{
    QStringList lines;
    for (const QLabel *label : m_lines)
        lines.append(label->text());
    return lines;
}

QString RegisterShiftChangeDialog::loadErrorText() const
{
    // The label holds its text from the start, so the current page decides whether the error
    // counts as shown.
    return m_field->currentIndex() == ErrorPage ? m_loadError->text() : QString();
}

QString RegisterShiftChangeDialog::validationText() const { return m_substitute->errorText(); }

// Goes by the list alone and not by the load state: an empty list ends on the error page whatever
// the cause.
void RegisterShiftChangeDialog::showDoctors()
{
    const QList<Medico> &doctors = m_references->doctors();
    if (doctors.isEmpty()) {
        m_field->setCurrentIndex(ErrorPage);
        return;
    }
    // The doctor who leaves is not offered, nor anyone else of exactly that name.
    QList<Medico> offered;
    for (const Medico &doctor : doctors) {
        // The comparison is exact, so with "Ana Lima" leaving, "Ana Lima" is dropped while "ana
        // lima" stays on offer.
        if (doctor.name != m_outgoing)
            offered.append(doctor);
    }
    m_substitute->setDoctors(offered);
    m_field->setCurrentIndex(FieldPage);
}

// The one place that switches between idle and sending. The flag is what submit tests against a
// second start, and the controls follow it, so every path of submit that goes on in a living
// dialog has to come back here with false.
void RegisterShiftChangeDialog::setSubmitting(bool submitting)
{
    m_submitting = submitting;
    m_progress->setVisible(submitting);
    m_register->setText(submitting ? QStringLiteral("Registrando...") : QStringLiteral("Registrar"));
    m_register->setEnabled(!submitting);
    m_cancel->setEnabled(!submitting);
    m_substitute->setEnabled(!submitting);
}

QCoro::Task<> RegisterShiftChangeDialog::submit()
{
    // A call that arrives while an earlier one is still awaiting the service ends here, so one
    // registration is not sent twice.
    if (m_submitting)
        co_return;
    const std::optional<Medico> substitute = m_substitute->selectedDoctor();
    if (!substitute) {
        // The button can be pressed while the doctors load or after they failed, but the field is
        // hidden then and an error on it would not be seen, so the press does nothing.
        if (m_field->currentIndex() == FieldPage)
            m_substitute->setError(kChooseSubstitute);
        co_return;
    }
    m_substitute->setError(QString());
    setSubmitting(true);
    // The dialog can be destroyed while the coroutine is suspended, so no member may be used after
    // the await until this pointer has been tested.
    QPointer<RegisterShiftChangeDialog> self(this);
    // Copied into the coroutine, so that the call after accept() does not depend on the dialog
    // still holding it.
    const std::function<void()> onRegistered = m_onRegistered;
    // Today as of the press, so a registration just after midnight carries the new day.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // The catch block only records the outcome. Success and failure then both pass the same test
    // of self before anything touches the dialog.
    bool failed = false;
    QString failure;
    try {
        // Both doctors are passed by name, not by id, with the one who leaves before the time and
        // the one who enters after it.
        co_await m_service.addShiftChange(today, m_outgoing, m_shiftTime, substitute->name, m_unit);
    } catch (const std::exception &e) {
        failed = true;
        failure = errorText(e);
    }
    if (!self)
        co_return;
    if (failed) {
        // After a failure the dialog stays open with the choice kept, so the same registration can
        // be sent again.
        SnackBar::show(this, QStringLiteral("Erro ao registrar troca: ") + failure, SnackBar::Kind::Error);
        setSubmitting(false);
        co_return;
    }
    // The snack bar belongs to the main window, which outlives this dialog.
    QWidget *window = parentWidget() ? parentWidget()->window() : nullptr;
    setSubmitting(false);
    accept();
    // Runs after the dialog has closed, so whatever the caller opens or reloads does not sit
    // behind it.
    if (onRegistered)
        onRegistered();
    if (window)
        SnackBar::show(window, QStringLiteral("Troca de plantão registrada com sucesso!"), SnackBar::Kind::Success);
}
