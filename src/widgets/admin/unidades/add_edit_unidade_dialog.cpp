/*
 * Edits one unit in a form of five text fields and sends it through a controller that the dialog
 * owns. The form and buttons are made first, handed to the base dialog and then kept as members.
 * Field order is the contract that ties it together: labels, starting texts and submitted values
 * all use the same positions. The dialog closes when the controller reports the unit as saved, not
 * when the button is clicked.
 */
#include "widgets/admin/unidades/add_edit_unidade_dialog.h"

#include "widgets/common/loading_button.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/text_field.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace AdminUnits {

// Static because it runs before any part of the dialog exists: the base constructor already needs
// the form and the buttons.
AddEditUnidadeDialog::Parts AddEditUnidadeDialog::makeParts()
{
    Parts parts{new QWidget, {}, AppAlertDialog::textButton(QStringLiteral("Cancelar")),
                new LoadingButton(QStringLiteral("Salvar"))};
    auto *column = Layouts::column(parts.form, {0, 0, 0, 0}, 12);
    for (const QString &label : {QStringLiteral("Nome"), QStringLiteral("Endereço"),
                                 QStringLiteral("Horário de Funcionamento"), QStringLiteral("Telefone 1"),
                                 QStringLiteral("Telefone 2")}) {
        auto *field = new TextField(label);
        parts.fields.append(field);
        column->addWidget(field);
    }
    // An empty string from the validator means the text is valid. The other four fields get no
    // validator.
    parts.fields.first()->setValidator(
        [](const QString &text) { return text.isEmpty() ? QStringLiteral("Campo obrigatório") : QString(); });
    parts.form->setMinimumWidth(360);
    return parts;
}

// Delegates so that makeParts() runs just once and the same widgets reach both the base class and
// the members.
AddEditUnidadeDialog::AddEditUnidadeDialog(const std::optional<Unidade> &unidade, QWidget *parent)
    : AddEditUnidadeDialog(unidade, makeParts(), parent)
{
}

AddEditUnidadeDialog::AddEditUnidadeDialog(const std::optional<Unidade> &unidade, Parts parts, QWidget *parent)
    : AppAlertDialog(unidade ? QStringLiteral("Editar Unidade") : QStringLiteral("Adicionar Unidade"), QString(),
                     parts.form, {parts.cancel, parts.save}, parent),
      m_controller(new UnidadeEditorController(unidade, QStringLiteral("Erro ao salvar unidade: "), this)),
      m_fields(parts.fields), m_cancel(parts.cancel), m_save(parts.save)
{
    setObjectName(QStringLiteral("adminUnidadeDialog"));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_save->setObjectName(QStringLiteral("save"));
    // Keeps QDialog from treating "Salvar" as an auto-default button, which Enter in a text field
    // could press.
    m_save->setAutoDefault(false);
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; }").arg(Theme::brandRed.name()));

    const UnidadeFields start = m_controller->initialFields();
    // Must match the label order in makeParts(): position 3, for example, puts telefone1 into
    // "Telefone 1". Fewer texts than fields would make at(i) go out of range.
    const QStringList texts{start.nome, start.endereco, start.horario, start.telefone1, start.telefone2};
    for (int i = 0; i < m_fields.size(); ++i)
        m_fields[i]->setText(texts.at(i));

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &AddEditUnidadeDialog::submit);
    connect(m_controller, &UnidadeEditorController::savingChanged, this, [this](bool saving) {
        m_save->setBusy(saving);
        m_cancel->setEnabled(!saving);
    });
    connect(m_controller, &UnidadeEditorController::saved, this, &QDialog::accept);
    connect(m_controller, &UnidadeEditorController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
}

void AddEditUnidadeDialog::submit()
{
    // Nothing is sent while "Nome" is empty, and the dialog stays open.
    if (!m_fields.first()->validate())
        return;
    // Positional again: the values have to follow the member order of the structure submit()
    // takes, or texts would land in the wrong fields without an error.
    m_controller->submit({m_fields[0]->text(), m_fields[1]->text(), m_fields[2]->text(), m_fields[3]->text(),
                          m_fields[4]->text()});
}

} // namespace AdminUnits
