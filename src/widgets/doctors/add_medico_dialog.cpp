/*
 * Runs the doctor form, for a new doctor or an edited one, and the steps that lead up to it. The
 * dialog holds the fields and checks them, then hands their texts to MedicoFormController, which
 * keeps the doctor and the weekly hours and answers by signals that lock the buttons, show
 * messages or close the dialog. The free functions below first wait for the units, since the form
 * copies its unit list when it is built and does not refresh it. They are coroutines, so they hold
 * widgets through QPointer and test them again after each wait.
 */
#include "widgets/doctors/add_medico_dialog.h"

#include "controllers/doctors/medico_form_controller.h"
#include "controllers/reference_data.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/common/choice_field.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/navigator.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/text_field.h"
#include "widgets/common/waiting_dialog.h"
#include "widgets/doctors/edit_horarios_screen.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kRequired = QStringLiteral("Este campo é obrigatório.");

// An outlined, required text field ("Este campo é obrigatório." when empty;
// spaces pass).
TextField *buildTextFormField(const QString &label, const QString &name)
{
    // Created without a parent; the form's layout takes it over later. The validator answers with
    // the message to show, and an empty string means the text passes.
    auto *field = new TextField(label);
    field->setObjectName(name);
    field->setValidator([](const QString &text) { return text.isEmpty() ? kRequired : QString(); });
    return field;
}

} // namespace

AddMedicoDialog::Frame AddMedicoDialog::makeFrame(bool editing)
{
    // Made ahead of the dialog because the base class wants the content and the buttons in its own
    // constructor, while the members keep pointers to the same buttons.
    return FormDialogFrame::make(QStringLiteral("Cancelar"), editing ? QStringLiteral("Salvar") : QStringLiteral("Adicionar"));
}

// The order in which the arguments are evaluated does not matter here: an optional that was moved
// from still holds a value, so has_value() gives the same answer before and after the move.
AddMedicoDialog::AddMedicoDialog(std::optional<Medico> medico, QList<Unidade> unidades, QWidget *parent)
    : AddMedicoDialog(makeFrame(medico.has_value()), std::move(medico), std::move(unidades), parent)
{
}

// Base classes are initialised before members, so the title reads `medico` before it is moved into
// the controller. `unidades` is moved too, which is why the body reads m_unidades instead of the
// parameter.
AddMedicoDialog::AddMedicoDialog(Frame frame, std::optional<Medico> medico, QList<Unidade> unidades, QWidget *parent)
    : StandardDialog(medico ? QStringLiteral("Editar Médico") : QStringLiteral("Adicionar Novo Médico"), frame.content,
                     {frame.cancel, frame.save}, 500, true, parent),
      m_unidades(std::move(unidades)), m_form(new MedicoFormController(std::move(medico), this)),
      m_nome(buildTextFormField(QStringLiteral("Nome Completo"), QStringLiteral("nome"))),
      m_iniciais(buildTextFormField(QStringLiteral("Iniciais (Ex: JS)"), QStringLiteral("iniciais"))),
      m_especialidade(buildTextFormField(QStringLiteral("Especialidade Principal"), QStringLiteral("especialidade"))),
      m_crm(buildTextFormField(QStringLiteral("CRM"), QStringLiteral("crm"))),
      m_subs(buildTextFormField(QStringLiteral("Sub-especialidades (separadas por vírgula)"),
                                QStringLiteral("subEspecialidades"))),
      m_unidade(new ChoiceField(QStringLiteral("Unidade de Atendimento"))),
      m_sexo(new ChoiceField(QStringLiteral("Sexo"))), m_color(new ChoiceField(QStringLiteral("Tema de Cor"))),
      m_horariosButton(new QPushButton(QStringLiteral("Gerenciar Horários de Atendimento"))), m_cancel(frame.cancel),
      m_save(frame.save)
{
    setObjectName(QStringLiteral("addMedicoDialog"));

    for (ChoiceField *choice : {m_unidade, m_sexo, m_color})
        choice->comboBox()->setMinimumHeight(40);
    m_unidade->setObjectName(QStringLiteral("unidade"));
    QList<ChoiceField::Choice> units;
    // The unit's name serves as both label and value, so what submit() passes on is the name. The
    // two choices below pair a label with a shorter code, such as "Feminino" with "F".
    for (const Unidade &unidade : std::as_const(m_unidades))
        units.append({unidade.nome, unidade.nome});
    m_unidade->setChoices(units);
    m_sexo->setObjectName(QStringLiteral("sexo"));
    m_sexo->setChoices({{QStringLiteral("Masculino"), QStringLiteral("M")},
                        {QStringLiteral("Feminino"), QStringLiteral("F")}});
    m_color->setObjectName(QStringLiteral("colorTheme"));
    m_color->setChoices({{QStringLiteral("Vermelho"), QStringLiteral("red")},
                         {QStringLiteral("Azul"), QStringLiteral("blue")},
                         {QStringLiteral("Verde"), QStringLiteral("green")},
                         {QStringLiteral("Roxo"), QStringLiteral("purple")}});

    m_horariosButton->setObjectName(QStringLiteral("horariosButton"));
    m_horariosButton->setProperty("variant", QStringLiteral("outlined"));
    m_horariosButton->setIcon(IconFont::icon(Glyphs::schedule, Theme::brandRed, 18));
    // Push buttons in a QDialog are auto-default, so without this Enter in a text field could open
    // the hours screen.
    m_horariosButton->setAutoDefault(false);
    m_horariosButton->setCursor(Qt::PointingHandCursor);

    auto *layout = Layouts::column(frame.content, {0, 0, 0, 0}, 14);
    // This list decides the order from top to bottom, which differs from the order of the members
    // and of the checks in submit().
    const QList<QWidget *> fields = {m_nome, m_iniciais, m_especialidade, m_crm, m_horariosButton,
                                     m_unidade, m_subs, m_sexo, m_color};
    for (QWidget *field : fields)
        layout->addWidget(field);

    // Every change of the name writes the initials again.
    connect(m_nome->lineEdit(), &QLineEdit::textChanged, this,
            [this](const QString &name) { m_iniciais->setText(MedicoFormController::generateInitials(name)); });
    connect(m_horariosButton, &QPushButton::clicked, this, &AddMedicoDialog::navigateToEditHorarios);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &AddMedicoDialog::submit);
    // While a save runs, both buttons are held: save shows it is busy and cancel is disabled. Both
    // come back when the controller reports false, so a failed save leaves the form usable.
    connect(m_form, &MedicoFormController::savingChanged, this, [this](bool saving) {
        m_save->setBusy(saving);
        m_cancel->setEnabled(!saving);
    });
    // The form is accepted on the controller's signal and not on the click, so an Accepted result
    // means that the save went through.
    connect(m_form, &MedicoFormController::saved, this, &QDialog::accept);
    connect(m_form, &MedicoFormController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });

    // Has to follow the setup above: the choices need their entries before one can be selected,
    // and fill() counts on the link from name to initials being in place or harmless.
    if (m_form->medico())
        fill(*m_form->medico());
}

const std::optional<Medico> &AddMedicoDialog::medico() const { return m_form->medico(); }

void AddMedicoDialog::fill(const Medico &medico)
{
    // Setting the name fires textChanged, which writes generated initials. The stored initials
    // therefore have to be set after it; with the two lines swapped, the generated ones would
    // replace them.
    m_nome->setText(medico.name);
    m_iniciais->setText(medico.initials);
    m_especialidade->setText(medico.specialty);
    m_crm->setText(medico.crm);
    // Joined the way the field's label asks for, so the two entries "A" and "B" appear as "A, B".
    // submit() passes the text on whole, without splitting it here.
    m_subs->setText(medico.specialties.join(QStringLiteral(", ")));
    m_sexo->select(medico.sexo);
    m_color->select(medico.colorTheme);
    // The stored unit is first matched against the units on offer, since the choice works with the
    // names from that list.
    m_unidade->select(MedicoFormController::unitFor(medico.unit, m_unidades));
}

void AddMedicoDialog::navigateToEditHorarios()
{
    // The screen starts from the hours the controller holds, which already include an earlier edit
    // in this form. A result other than Accepted leaves them as they were.
    auto *screen = new EditHorariosScreen(m_form->horarios(), this);
    QPointer<EditHorariosScreen> edited(screen);
    // Taken once the screen has closed, so the note shows over the form.
    DialogRunner::open(screen, this, [this, edited](int result) {
        if (result == QDialog::Accepted && edited)
            m_form->applyEditedHorarios(edited->horarios());
    });
}

void AddMedicoDialog::submit()
{
    // Covers calls that do not come from the disabled button, since submit() is public: a second
    // save cannot start while one runs.
    if (m_form->isSaving())
        return;
    bool valid = TextField::validateAll({m_nome, m_iniciais, m_especialidade, m_crm});
    // The check stands to the left of && so that it runs even when an earlier one failed. With an
    // empty name and no unit chosen, `valid` is already false here, yet the unit is still checked
    // and can show its own message. Written as `valid && ...`, the later fields would be skipped.
    valid = m_unidade->validateChosen(QStringLiteral("Selecione uma unidade.")) && valid;
    valid = m_subs->validate() && valid;
    valid = m_sexo->validateChosen(QStringLiteral("Selecione o sexo.")) && valid;
    valid = m_color->validateChosen(QStringLiteral("Selecione um tema de cor.")) && valid;
    if (!valid)
        return;
    // The hours are not among these fields because applyEditedHorarios() has already given them to
    // the controller.
    MedicoFormFields fields;
    fields.nome = m_nome->text();
    fields.iniciais = m_iniciais->text();
    fields.especialidadePrincipal = m_especialidade->text();
    fields.crm = m_crm->text();
    fields.subEspecialidades = m_subs->text();
    fields.unidade = m_unidade->value();
    fields.sexo = m_sexo->value();
    fields.colorTheme = m_color->value();
    m_form->submit(fields);
}

QCoro::Task<bool> unitsForMedicoForm(QPointer<ReferenceData> units, QWidget *parent)
{
    // Units that have loaded or failed skip the dialog and go straight to the answer. Loading
    // means a request is under way and waiting is enough; Idle means none was started, so it is
    // started below.
    if (units && (units->unitsState() == ReferenceData::State::Loading || units->unitsState() == ReferenceData::State::Idle)) {
        auto *waiting = new WaitingDialog(QStringLiteral("unidadesWaitingDialog"), parent);
        // Connected before the load is started, so the dialog is already listening when the units
        // settle. The signal closes it for success and failure alike.
        QObject::connect(units, &ReferenceData::unitsSettled, waiting, &QDialog::accept);
        if (units->unitsState() == ReferenceData::State::Idle)
            units->reloadUnits();
        co_await DialogRunner::run(waiting);
    }
    // The dialog's result is ignored and the state decides. The pointer is tested again because
    // the units' owner may have gone during the wait.
    co_return units && units->unitsState() == ReferenceData::State::Loaded;
}

namespace {

// The doctor is taken by value and the rest through QPointer, because the caller has returned by
// the time this resumes and its reference may no longer be valid.
QCoro::Task<> runEdit(Medico medico, QPointer<ReferenceData> units, QPointer<QWidget> parent,
                      QPointer<QWidget> context, std::function<void()> onUpdated)
{
    const bool ready = co_await unitsForMedicoForm(units, parent);
    // The place where the edit was asked for may have been closed during the wait; then neither
    // the form nor the error is shown.
    if (!Navigator::isMounted(context) || !context->window()->isVisible() || !parent)
        co_return;
    if (!ready || !units) {
        SnackBar::show(parent, QStringLiteral("Erro ao carregar unidades."));
        co_return;
    }
    auto *form = new AddMedicoDialog(std::move(medico), units->units(), parent);
    const int result = co_await DialogRunner::run(form);
    // Checked a second time because the form can stay open for long. `onUpdated` may capture the
    // caller's own widget, so it must not run once `context` is gone.
    if (result == QDialog::Accepted && Navigator::isMounted(context))
        onUpdated();
}

} // namespace

void editMedicoInForm(const Medico &medico, ReferenceData *units, QWidget *parent, QWidget *context,
                      std::function<void()> onUpdated)
{
    // The task is dropped on purpose: a QCoro task starts at once and runs on without its handle.
    // Raw pointers turn into QPointers in this call, before the first wait.
    runEdit(medico, units, parent, context, std::move(onUpdated));
}
