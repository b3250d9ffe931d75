/*
 * Lists the units as cards with name and address on the common catalogue screen and opens the
 * editor and the delete confirmation. Loading and deleting go through this screen's controller,
 * whose changed signal leads to redraw(). Saving takes another path: the editor has a controller
 * of its own, so this screen reports an accepted edit to its list controller afterwards.
 */
#include "widgets/behaviour/focus_return.h"
#include "widgets/admin/unidades/unidades_admin_screen.h"

#include "platform/glyphs.h"
#include "widgets/admin/unidades/add_edit_unidade_dialog.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/floating_add_button.h"
#include "widgets/common/snack_bar.h"
#include "widgets/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

UnidadesAdminScreen::UnidadesAdminScreen(QWidget *parent)
    : CatalogueScreen({QStringLiteral("unidadesAdminScreen"), QStringLiteral("unidadesAdminBar"),
                       QStringLiteral("Gerenciar Unidades"), QStringLiteral("Adicionar Unidade"), 16, 12,
                       QStringLiteral("Erro ao carregar unidades: "), QStringLiteral("Nenhuma unidade cadastrada.")},
                      parent),
      m_controller(new UnidadesController(UnidadesController::Deletions::Told, this))
{
    connect(addButton(), &QToolButton::clicked, this, [this] { showAddEditDialog(); });
    connect(m_controller, &UnidadesController::changed, this, &UnidadesAdminScreen::redraw);
    connect(m_controller, &UnidadesController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    // Comes last, so that the first load finds changed and feedback already connected.
    m_controller->reload();
}

void UnidadesAdminScreen::redraw()
{
    showEntries(m_controller->state(), m_controller->error(), m_controller->units(),
                [this](const Unidade &unidade) { return unitCard(unidade); });
}

QWidget *UnidadesAdminScreen::unitCard(const Unidade &unidade)
{
    QFrame *card = CatalogueScreen::card(QStringLiteral("unitCard"));
    card->setProperty("unitId", unidade.id);
    // Tags the card with the unit's id, which still identifies the same unit after a redraw has
    // replaced the widgets.
    FocusReturn::setRecord(card, unidade.id);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 10, 8, 10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = Theme::label(unidade.nome, 16, QFont::Bold, Theme::textPrimary);
    name->setObjectName(QStringLiteral("unitName"));
    // Name and address are typed by users, and QLabel's automatic format detection could take them
    // for markup.
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    texts->addWidget(name);
    // Only an absent address gets the substitute text; one that is present but empty is shown as
    // an empty line.
    auto *address = Theme::label(unidade.endereco.value_or(QStringLiteral("Endereço não informado")), 14,
                                 QFont::Normal, Theme::textSecondary);
    address->setObjectName(QStringLiteral("unitAddress"));
    address->setTextFormat(Qt::PlainText);
    address->setWordWrap(true);
    texts->addWidget(address);
    row->addLayout(texts, 1);
    auto *edit = iconButton(Glyphs::edit, Theme::blue500, QStringLiteral("Editar"), QStringLiteral("editUnit"));
    auto *remove = iconButton(Glyphs::deleteIcon, Theme::red700, QStringLiteral("Excluir"), QStringLiteral("deleteUnit"));
    row->addWidget(edit);
    row->addWidget(remove);
    // Each handler keeps its own copy of the unit, so a click works with the data the card was
    // drawn from, even if the controller's list has changed since.
    connect(edit, &QToolButton::clicked, this, [this, unidade] { showAddEditDialog(unidade); });
    connect(remove, &QToolButton::clicked, this, [this, unidade] { showDeleteDialog(unidade); });
    return card;
}

void UnidadesAdminScreen::showAddEditDialog(const std::optional<Unidade> &unidade)
{
    auto *editor = new AdminUnits::AddEditUnidadeDialog(unidade, this);
    // wasNew is worked out now and stored by value, because unidade is a reference and may be a
    // temporary, as with the default argument. No unit gives true, an existing one false.
    DialogRunner::open(
        editor, this,
        [this, wasNew = !unidade.has_value()](int result) {
            // The list controller took no part in the save and learns of it only here. After a
            // rejected dialog it is not told anything.
            if (result == QDialog::Accepted)
                m_controller->unitSaved(wasNew);
        },
        true);
}

void UnidadesAdminScreen::showDeleteDialog(const Unidade &unidade)
{
    auto *dialog = AppAlertDialog::confirmation(
        QStringLiteral("Confirmar Exclusão"),
        QStringLiteral("Tem certeza que deseja excluir a unidade \"") + unidade.nome + QStringLiteral("\"?"),
        QStringLiteral("Excluir"), Theme::red700, this);
    dialog->setObjectName(QStringLiteral("deleteUnitDialog"));
    // Copies just the id for the answer, which comes after this function has returned and the
    // reference may have ended. The deletion is requested only on Accepted.
    DialogRunner::open(
        dialog, this,
        [this, id = unidade.id](int result) {
            if (result == QDialog::Accepted)
                m_controller->remove(id);
        },
        true);
}
