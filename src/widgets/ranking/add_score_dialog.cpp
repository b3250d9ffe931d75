/*
 * Lets a user give points to an employee, with the state kept in ScoreAssignmentController and the
 * widgets only mirroring it. The constructor builds a waiting page and a form page, connects the
 * controller and then starts loading the employees. Each change in the controller runs redraw,
 * which picks the page and copies points and busy state into the widgets; the chosen reason and
 * typed points travel the other way as they are entered. Confirming therefore validates the fields
 * and passes on only the employee's id and the justification.
 */
#include "widgets/ranking/add_score_dialog.h"

#include "controllers/ranking/score_assignment_controller.h"
#include "widgets/common/choice_field.h"
#include "widgets/common/form_fields.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/text_field.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QPushButton *scoreTextButton(const QString &text)
{
    auto *button = new QPushButton(text);
    button->setProperty("variant", QStringLiteral("text"));
    // Buttons in a dialog are auto-default otherwise, and Enter in a field could then press this
    // one.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

LoadingButton *makeConfirmButton()
{
    return LoadingButton::submit(QStringLiteral("Confirmar"), QStringLiteral("scoreConfirmButton"));
}

// An empty result means the text is accepted, as the fields' validators expect.
QString required(const QString &text, const QString &message) { return text.isEmpty() ? message : QString(); }

} // namespace

// Creates the content and buttons first and hands them to the constructor below, because the base
// class needs them as arguments and this class keeps the same buttons as members.
AddScoreDialog::AddScoreDialog(int assigningUserId, std::function<void()> onSuccess, QWidget *parent)
    : AddScoreDialog(assigningUserId, std::move(onSuccess), new QWidget, scoreTextButton(QStringLiteral("Cancelar")),
                     makeConfirmButton(), parent)
{
}

AddScoreDialog::AddScoreDialog(int assigningUserId, std::function<void()> onSuccess, QWidget *content,
                               QPushButton *cancel, LoadingButton *confirm, QWidget *parent)
    : StandardDialog(QStringLiteral("📝 Atribuir Pontuação"), content, {cancel, confirm}, 500, true, parent),
      m_assigningUserId(assigningUserId), m_onSuccess(std::move(onSuccess)),
      m_controller(new ScoreAssignmentController(assigningUserId, this)), m_cancel(cancel), m_confirm(confirm)
{
    setObjectName(QStringLiteral("AddScoreDialog"));
    // Needs m_controller to be set already: it connects fields to it and ends in a redraw that
    // reads it.
    buildForm(content);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &AddScoreDialog::confirm);
    connect(m_controller, &ScoreAssignmentController::changed, this, &AddScoreDialog::redraw);
    connect(m_controller, &ScoreAssignmentController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    connect(m_controller, &ScoreAssignmentController::assigned, this, [this] {
        if (m_onSuccess)
            m_onSuccess();
    });
    // Comes after the connections, so that no signal of the load is missed.
    m_controller->loadEmployees();
}

// Page 0 is the waiting page and page 1 the form. redraw switches by these numbers, so the order
// of the addWidget calls matters.
void AddScoreDialog::buildForm(QWidget *content)
{
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget;
    outer->addWidget(m_pages);

    auto *waiting = new QWidget;
    auto *waitingColumn = new QVBoxLayout(waiting);
    waitingColumn->setContentsMargins(0, 24, 0, 24);
    // Not kept as a member: redraw finds it by type on page 0, so that page has to keep a
    // ProgressRing.
    auto *ring = new ProgressRing(Theme::brandRed, 32, 3);
    waitingColumn->addWidget(ring, 0, Qt::AlignCenter);
    m_status = Theme::label(QStringLiteral("Erro ao carregar colaboradores."), 14, QFont::Normal, Theme::greyDark);
    m_status->setObjectName(QStringLiteral("scoreStatusText"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    waitingColumn->addWidget(m_status);
    m_pages->addWidget(waiting);

    auto *form = new QWidget;
    auto *column = Layouts::column(form, {0, 0, 0, 0}, 16);

    m_employee = new ChoiceField(QStringLiteral("Colaborador"));
    m_employee->setObjectName(QStringLiteral("scoreEmployeeField"));
    column->addWidget(m_employee);

    m_reason = new ChoiceField(QStringLiteral("Motivo da Pontuação"));
    m_reason->setObjectName(QStringLiteral("scoreReasonField"));
    QList<ChoiceField::Choice> reasons;
    const QList<ScoreReason> &all = ScoreReason::all();
    // The stored value is the reason's position in ScoreReason::all(), the number later passed to
    // selectReason: the third reason has "2".
    for (qsizetype i = 0; i < all.size(); ++i)
        reasons.append({all.at(i).label, QString::number(i)});
    m_reason->setChoices(reasons);
    // Connected after the choices are set, so filling the list cannot pass for a selection.
    connect(m_reason, &ChoiceField::selectionChanged, this, [this] {
        if (const std::optional<QString> chosen = m_reason->value())
            m_controller->selectReason(chosen->toInt());
    });
    column->addWidget(m_reason);

    m_customPoints = new TextField(QStringLiteral("Pontos (customizado)"));
    m_customPoints->setObjectName(QStringLiteral("scoreCustomPointsField"));
    // The pattern also matches an empty text, so the validator below is what demands a value.
    m_customPoints->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_customPoints));
    m_customPoints->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_customPoints->setValidator([](const QString &text) { return required(text, QStringLiteral("Informe os pontos.")); });
    column->addWidget(m_customPoints);

    m_points = new TextField(QStringLiteral("Pontos Atribuídos"));
    m_points->setObjectName(QStringLiteral("scorePointsField"));
    m_points->setValidator(
        [](const QString &text) { return required(text, QStringLiteral("A pontuação não pode ser vazia.")); });
    column->addWidget(m_points);

    // Both points fields edit one text.
    for (TextField *field : {m_customPoints, m_points})
        connect(field->lineEdit(), &QLineEdit::textEdited, m_controller, &ScoreAssignmentController::setPointsText);

    m_justification = FormFields::observationsField(QString());
    m_justification->setObjectName(QStringLiteral("scoreJustificationField"));
    column->addWidget(FormFields::labelled(QStringLiteral("Justificativa (Opcional)"), m_justification, nullptr));
    m_pages->addWidget(form);
    // Shows the controller's initial state without waiting for its first signal.
    redraw();
}

void AddScoreDialog::redraw()
{
    using State = ScoreAssignmentController::EmployeesState;
    const State state = m_controller->employeesState();
    m_pages->setCurrentIndex(state == State::Loaded ? 1 : 0);
    // An empty staff is said as a failed load is.
    m_status->setVisible(state == State::Failed || state == State::Empty);
    // The ring and the status text share the page and take turns: the ring while loading, the text
    // after a failed or empty load.
    m_pages->widget(0)->findChild<ProgressRing *>()->setVisible(state == State::Loading);

    const QList<RankedUser> &employees = m_controller->employees();
    // redraw runs on every change in the controller, so the choices are rebuilt only when the
    // number of employees differs from the one shown.
    if (state == State::Loaded && m_employeesShown != employees.size()) {
        m_employeesShown = int(employees.size());
        QList<ChoiceField::Choice> choices;
        choices.reserve(employees.size());
        for (const RankedUser &user : employees)
            choices.append({user.displayName(), QString::number(user.id)});
        m_employee->setChoices(choices);
    }

    // With a custom reason both points fields are shown and editable; otherwise only the second
    // remains, read-only. The setText calls below do not return to the controller, since
    // textEdited fires only when the user edits.
    const bool custom = m_controller->isCustom();
    m_customPoints->setVisible(custom);
    m_points->setReadOnly(!custom);
    // Set only when it differs, so that typing keeps the cursor where it is.
    for (TextField *field : {m_customPoints, m_points})
        if (field->text() != m_controller->pointsText())
            field->setText(m_controller->pointsText());

    m_confirm->setBusy(m_controller->isBusy());
    m_confirm->setEnabled(!m_controller->isBusy());
}

void AddScoreDialog::confirm()
{
    // The button is disabled only while the controller is busy, so a click during or after a
    // failed load still gets here.
    if (m_controller->employeesState() != ScoreAssignmentController::EmployeesState::Loaded || m_controller->isBusy())
        return;
    // Every validator shows its text, not only the first that fails.
    bool valid = m_employee->validateChosen(QStringLiteral("Selecione um colaborador."));
    // The call stands to the left of && so that it runs even when `valid` is already false.
    valid = m_reason->validateChosen(QStringLiteral("Selecione um motivo.")) && valid;
    // The custom field is hidden for other reasons, so an error there could not be seen.
    if (m_controller->isCustom())
        valid = m_customPoints->validate() && valid;
    valid = m_points->validate() && valid;
    if (!valid)
        return;
    // The employee's value can be dereferenced because validateChosen has passed; toInt undoes the
    // QString::number that redraw stored the id with.
    m_controller->assign(m_employee->value()->toInt(), m_justification->toPlainText());
}
