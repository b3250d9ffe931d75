/*
 * Lists the role names as cards on the common catalogue screen and lets the user add, rename and
 * delete them. Clicks lead to a dialog, the dialog to the controller, and the controller's changed
 * signal back to redraw(), which hands the entries and a card builder to the base class. One name
 * dialog serves both adding and editing, told apart by whether an id is present. No handler alters
 * the cards directly, so the list shows what the controller holds.
 */
#include "widgets/behaviour/focus_return.h"
#include "widgets/admin/role_management_screen.h"

#include "platform/glyphs.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/floating_add_button.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/text_field.h"
#include "widgets/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

RoleManagementScreen::RoleManagementScreen(QWidget *parent)
    : CatalogueScreen({QStringLiteral("roleManagementScreen"), QStringLiteral("roleManagementBar"),
                       QStringLiteral("Gerenciar Cargos"), QStringLiteral("Adicionar Cargo"), 8, 0, QStringLiteral("Erro: "),
                       QStringLiteral("Nenhum cargo encontrado.")},
                      parent),
      m_controller(new RoleCatalogueController(this))
{
    connect(addButton(), &QToolButton::clicked, this, [this] { showRoleDialog(); });
    connect(m_controller, &RoleCatalogueController::changed, this, &RoleManagementScreen::redraw);
    connect(m_controller, &RoleCatalogueController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    // Starts the first load once changed and feedback are connected, so that neither its result
    // nor its failure is missed.
    m_controller->reload();
}

void RoleManagementScreen::redraw()
{
    showEntries(m_controller->state(), m_controller->error(), m_controller->roles(),
                [this](const CatalogueEntry &role) { return roleCard(role); });
}

// Returns a wrapper around the card rather than the card itself: the wrapper's margins make the
// gaps between entries. Both carry the roleId property, so either can be matched to its role.
QWidget *RoleManagementScreen::roleCard(const CatalogueEntry &role)
{
    const int id = CatalogueEntries::id(role);
    const QString nome = CatalogueEntries::nome(role);
    QFrame *card = CatalogueScreen::card(QStringLiteral("roleCard"));
    card->setProperty("roleId", id);
    auto *wrap = new QWidget;
    auto *wrapLayout = new QVBoxLayout(wrap);
    wrapLayout->setContentsMargins(8, 4, 8, 4);
    wrapLayout->addWidget(card);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 8, 8, 8);
    auto *name = Theme::label(nome, 16, QFont::Normal, Theme::textPrimary);
    name->setObjectName(QStringLiteral("roleName"));
    // QLabel guesses the format by default, and a name such as "<b>Chefe</b>" would be drawn as
    // markup instead of being shown as typed.
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    row->addWidget(name, 1);
    auto *edit = iconButton(Glyphs::edit, Theme::blue500, QStringLiteral("Editar"), QStringLiteral("editRole"));
    auto *remove = iconButton(Glyphs::deleteIcon, Theme::red700, QStringLiteral("Excluir"), QStringLiteral("deleteRole"));
    row->addWidget(edit);
    row->addWidget(remove);
    // The handlers hold copies of the entry, id and name, as role is only a reference into the
    // data being drawn.
    connect(edit, &QToolButton::clicked, this, [this, role] { showRoleDialog(role); });
    connect(remove, &QToolButton::clicked, this, [this, id, nome] { deleteRole(id, nome); });
    wrap->setObjectName(QStringLiteral("roleItem"));
    wrap->setProperty("roleId", id);
    FocusReturn::setRecord(wrap, id);
    return wrap;
}

void RoleManagementScreen::showRoleDialog(const std::optional<CatalogueEntry> &role)
{
    // An absent id is what marks a new role; it travels through to save(), which receives it along
    // with the typed name.
    const std::optional<int> id = role ? std::optional<int>(CatalogueEntries::id(*role)) : std::nullopt;
    const NameDialog d = nameDialog(role ? QStringLiteral("Editar Cargo") : QStringLiteral("Novo Cargo"),
                                    QStringLiteral("Nome do Cargo"), &RoleCatalogueController::nameError,
                                    role ? CatalogueEntries::nome(*role) : QString(),
                                    [this, id](const QString &typed) { m_controller->save(id, typed); });
    d.field->setObjectName(QStringLiteral("roleNameField"));
    d.dialog->setObjectName(QStringLiteral("roleDialog"));
    // A new entry is sent once: "Salvar" waits while it is on its way.
    if (!id) {
        // creatingChanged reports only later changes, so the present state is applied first. A
        // dialog opened while an earlier creation is still running starts with "Salvar" disabled.
        d.save->setEnabled(!m_controller->isCreating());
        connect(m_controller, &RoleCatalogueController::creatingChanged, d.save,
                [save = d.save](bool creating) { save->setEnabled(!creating); });
    }
    // The dialog is accepted on the controller's signal and not on the click, so it stays open
    // with the typed name until a save has succeeded.
    connect(m_controller, &RoleCatalogueController::saved, d.dialog, &QDialog::accept);
    // The result needs no handling: the save has already gone through the controller, whose
    // changed signal redraws the list.
    DialogRunner::open(d.dialog, this, [](int) {}, true);
}

void RoleManagementScreen::deleteRole(int id, const QString &nome)
{
    // The name is joined with + instead of arg(), so a "%1" inside it is left alone.
    auto *dialog = AppAlertDialog::confirmation(
        QStringLiteral("Confirmar Exclusão"),
        QStringLiteral("Tem certeza que deseja excluir o cargo \"") + nome + QStringLiteral("\"?"),
        QStringLiteral("Excluir"), Theme::red700, this);
    dialog->setObjectName(QStringLiteral("deleteRoleDialog"));
    DialogRunner::open(
        dialog, this,
        [this, id](int result) {
            // Any other result, such as a cancelled question, leaves the role as it is.
            if (result == QDialog::Accepted)
                m_controller->remove(id);
        },
        true);
}
