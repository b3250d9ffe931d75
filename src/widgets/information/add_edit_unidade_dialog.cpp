/*
 * Shows a form for adding or editing one unit and passes its texts to a controller that saves
 * them. The form and buttons are made first, because the base dialog takes them at construction;
 * the constructor then fills the fields from the controller and wires the signals. Saving runs
 * from the button through submit() to the controller, whose signals come back to lock the buttons,
 * close the dialog or show a message.
 */
#include "widgets/information/add_edit_unidade_dialog.h"

#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/text_field.h"
#include "widgets/theme/layouts.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace InfoSectionUnits {

AddEditUnidadeDialog::Parts AddEditUnidadeDialog::makeParts(bool editing)
{
    Parts parts{new QWidget, {}, AppAlertDialog::textButton(QStringLiteral("Cancelar")),
                new QPushButton(editing ? QStringLiteral("Salvar") : QStringLiteral("Adicionar"))};
    auto *column = Layouts::column(parts.form, {0, 0, 0, 0}, 12);
    // The order is a contract: the constructor fills the fields and submit() reads them by
    // position, 0 to 4. A new field must be placed in step with both.
    const QList<std::pair<QString, bool>> labels{{QStringLiteral("Nome da Unidade"), true},
                                                 {QStringLiteral("Endereço Completo"), true},
                                                 {QStringLiteral("Horário de Funcionamento"), true},
                                                 {QStringLiteral("Telefone 1 (Opcional)"), false},
                                                 {QStringLiteral("Telefone 2 (Opcional)"), false}};
    for (const auto &[label, required] : labels) {
        auto *field = new TextField(label);
        if (required) {
            field->setValidator([](const QString &text) {
                // An empty result means the text is accepted; any other is the error message.
                return text.isEmpty() ? QStringLiteral("Este campo é obrigatório.") : QString();
            });
        }
        parts.fields.append(field);
        column->addWidget(field);
    }
    return parts;
}

AddEditUnidadeDialog::AddEditUnidadeDialog(const std::optional<Unidade> &unidade, QObject *context,
                                           std::function<void()> onSaved, QWidget *parent)
    : AddEditUnidadeDialog(unidade, context, std::move(onSaved), makeParts(unidade.has_value()), parent)
{
}

// The base class is built before the members, so the form and buttons arrive ready in `parts` and
// are then kept in the members. The controller gets the dialog as its parent.
AddEditUnidadeDialog::AddEditUnidadeDialog(const std::optional<Unidade> &unidade, QObject *context,
                                           std::function<void()> onSaved, Parts parts, QWidget *parent)
    : StandardDialog(unidade ? QStringLiteral("Editar Unidade") : QStringLiteral("Adicionar Nova Unidade"), parts.form,
                     {parts.cancel, parts.save}, 500, true, parent),
      m_controller(new UnidadeEditorController(unidade, QStringLiteral("Erro ao salvar: "), this)),
      m_fields(parts.fields), m_cancel(parts.cancel), m_save(parts.save)
{
    setObjectName(QStringLiteral("infoUnidadeDialog"));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_save->setObjectName(QStringLiteral("save"));
    // Push buttons in a QDialog are auto-default, so Enter in a text field could press this one;
    // that is turned off here.
    m_save->setAutoDefault(false);
    m_save->setCursor(Qt::PointingHandCursor);

    const UnidadeFields start = m_controller->initialFields();
    m_fields[0]->setText(start.nome);
    m_fields[1]->setText(start.endereco);
    m_fields[2]->setText(start.horario);
    m_fields[3]->setText(start.telefone1);
    m_fields[4]->setText(start.telefone2);

    m_controller->setAfterSave(context, std::move(onSaved));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &AddEditUnidadeDialog::submit);
    // Both buttons follow the saving state, so a second click cannot start another save, and they
    // work again once it ends.
    connect(m_controller, &UnidadeEditorController::savingChanged, this, [this](bool saving) {
        m_cancel->setEnabled(!saving);
        m_save->setEnabled(!saving);
    });
    connect(m_controller, &UnidadeEditorController::saved, this, &QDialog::accept);
    connect(m_controller, &UnidadeEditorController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
}

void AddEditUnidadeDialog::submit()
{
    // When a field fails its check the dialog stays open with the typed texts and nothing reaches
    // the controller.
    if (!TextField::validateAll({m_fields[0], m_fields[1], m_fields[2], m_fields[3], m_fields[4]}))
        return;
    m_controller->submit({m_fields[0]->text(), m_fields[1]->text(), m_fields[2]->text(), m_fields[3]->text(),
                          m_fields[4]->text()});
}

} // namespace InfoSectionUnits
