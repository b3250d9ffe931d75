/*
 * Shows the role catalogue as a scrolling column of cards and turns taps on them into dialogs
 * whose outcome goes to the controller. Data flows one way: the controller emits changed, and
 * redraw throws the old cards away and builds new ones from the controller's state and roles. The
 * dialogs do not touch the cards; they call save or remove on the controller, and the list follows
 * when changed arrives. Messages for the user come separately, through the feedback signal, and
 * end up in a snack bar.
 */
#include "screens/admin/role_management_screen.h"

#include "platform/glyphs.h"
#include "widgets/common/alert_dialog.h"
#include "widgets/common/app_bar.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/floating_add_button.h"
#include "widgets/common/section_state.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/text_field.h"
#include "widgets/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Returns a button without a parent. Adding it to the row's layout hands it to the card, so it is
// deleted along with the card on the next redraw.
QToolButton *iconButton(const IconFont::Glyph &glyph, const QColor &color, const QString &tooltip,
                        const QString &objectName)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setIcon(IconFont::icon(glyph, color, 22));
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tooltip);
    return button;
}

} // namespace

// m_listLayout is built on top of m_list, and members are initialised in the order the class
// declares them, so m_list has to stay declared ahead of m_listLayout. The widgets made here
// without a parent get one as they are added to a layout.
RoleManagementScreen::RoleManagementScreen(QWidget *parent)
    : QWidget(parent), m_controller(new RoleCatalogueController(this)), m_state(new SectionState(Theme::brandRed)),
      m_list(new QWidget), m_listLayout(new QVBoxLayout(m_list))
{
    setObjectName(QStringLiteral("roleManagementScreen"));
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(QStringLiteral("roleManagementBar"), QStringLiteral("Gerenciar Cargos"), AppBar::brand());
    bar->addBackButton(this);
    layout->addWidget(bar);

    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Theme::makeTransparent(scroll);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(8, 8, 8, 8 + 72);   // room for the floating button
    column->setSpacing(0);
    column->addWidget(m_state);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    column->addWidget(m_list);
    // The stretch takes the spare height, which keeps a short list at the top instead of spreading
    // it over the viewport.
    column->addStretch(1);
    scroll->setWidget(content);
    bodyLayout->addWidget(scroll);
    layout->addWidget(body, 1);
    // Hung on body, not on the scrolled content, so the button keeps its place while the list
    // moves beneath it.
    m_add = new FloatingAddButton(body, QStringLiteral("Adicionar Cargo"));
    // The lambda drops the bool that clicked carries, and the default argument then stands for a
    // new role.
    connect(m_add, &QToolButton::clicked, this, [this] { showRoleDialog(); });

    connect(m_controller, &RoleCatalogueController::changed, this, &RoleManagementScreen::redraw);
    connect(m_controller, &RoleCatalogueController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    // Comes after the connections, so a signal sent while the call is still running already finds
    // its receiver.
    m_controller->reload();
}

QList<QWidget *> RoleManagementScreen::roleCards() const
{
    QList<QWidget *> out;
    // Asks about visibility relative to this screen, so the answer is right even while the screen
    // itself is not on show. While a message or the loading state stands in for the list, the
    // result is empty.
    if (!m_list->isVisibleTo(this))
        return out;
    for (int i = 0; i < m_listLayout->count(); ++i) {
        if (QWidget *card = m_listLayout->itemAt(i)->widget())
            out.append(card);
    }
    return out;
}

void RoleManagementScreen::redraw()
{
    using State = RoleCatalogueController::State;
    clearLayout(m_listLayout);
    const State state = m_controller->state();
    // One flag drives both widgets: with roles the list shows and m_state hides, otherwise the
    // reverse. Loaded with zero roles counts as having none, and falls through to the "Nenhum
    // cargo encontrado." message below.
    const bool hasRoles = state == State::Loaded && !m_controller->roles().isEmpty();
    m_state->setVisible(!hasRoles);
    m_list->setVisible(hasRoles);
    if (state == State::Loading)
        m_state->showLoading();
    else if (state == State::Failed)
        m_state->showMessage(QStringLiteral("Erro: ") + m_controller->error(), Theme::textPrimary);
    else if (!hasRoles)
        m_state->showMessage(QStringLiteral("Nenhum cargo encontrado."));
    if (!hasRoles)
        return;
    for (const CatalogueEntry &role : m_controller->roles())
        m_listLayout->addWidget(roleCard(role));
}

// Gives back the outer wrapper, not the white card inside it. The wrapper's margins leave room for
// the shadow and make the gap between entries: the list's own spacing is 0, so two neighbours
// stand 4 + 4 = 8 pixels apart. Both widgets carry the roleId property.
QWidget *RoleManagementScreen::roleCard(const CatalogueEntry &role)
{
    const int id = CatalogueEntries::id(role);
    const QString nome = CatalogueEntries::nome(role);
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("roleCard"));
    card->setProperty("roleId", id);
    card->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the white background and the round corners on this frame; a bare rule
    // would pass on to the labels and buttons inside.
    card->setStyleSheet(QStringLiteral("#roleCard { background: white; border-radius: 12px; }"));
    Theme::addShadow(card, 4, QColor(0, 0, 0, 40), QPointF(0, 1));
    auto *wrap = new QWidget;
    auto *wrapLayout = new QVBoxLayout(wrap);
    wrapLayout->setContentsMargins(8, 4, 8, 4);
    wrapLayout->addWidget(card);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 8, 8, 8);
    auto *name = Theme::label(nome, 16, QFont::Normal, Theme::textPrimary);
    name->setObjectName(QStringLiteral("roleName"));
    // Names are free text, and a label left to detect the format could render one that looks like
    // markup as rich text.
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    row->addWidget(name, 1);
    auto *edit = iconButton(Glyphs::edit, Theme::blue500, QStringLiteral("Editar"), QStringLiteral("editRole"));
    auto *remove = iconButton(Glyphs::deleteIcon, Theme::red700, QStringLiteral("Excluir"), QStringLiteral("deleteRole"));
    row->addWidget(edit);
    row->addWidget(remove);
    // The lambda keeps its own copy of the entry, because the reference is only borrowed from the
    // controller's list, which may have changed by the time of the click.
    connect(edit, &QToolButton::clicked, this, [this, role] { showRoleDialog(role); });
    connect(remove, &QToolButton::clicked, this, [this, id, nome] { deleteRole(id, nome); });
    wrap->setObjectName(QStringLiteral("roleItem"));
    wrap->setProperty("roleId", id);
    return wrap;
}

// The presence of an entry decides the mode: with one, its id goes along to save and the field
// starts with its name; without one, save receives an empty id. "Salvar" does not close the dialog
// itself. It stays open with the typed text until the controller emits saved.
void RoleManagementScreen::showRoleDialog(const std::optional<CatalogueEntry> &role)
{
    const std::optional<int> id = role ? std::optional<int>(CatalogueEntries::id(*role)) : std::nullopt;
    auto *field = new TextField(QStringLiteral("Nome do Cargo"));
    field->setObjectName(QStringLiteral("roleNameField"));
    field->setValidator(&RoleCatalogueController::nameError);
    if (role)
        field->setText(CatalogueEntries::nome(*role));
    field->setMinimumWidth(320);
    QPushButton *cancel = AppAlertDialog::textButton(QStringLiteral("Cancelar"));
    cancel->setObjectName(QStringLiteral("cancel"));
    QPushButton *save = AppAlertDialog::textButton(QStringLiteral("Salvar"));
    save->setObjectName(QStringLiteral("save"));
    auto *dialog = new AppAlertDialog(role ? QStringLiteral("Editar Cargo") : QStringLiteral("Novo Cargo"), QString(),
                                      field, {cancel, save}, this);
    dialog->setObjectName(QStringLiteral("roleDialog"));
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(save, &QPushButton::clicked, dialog, [this, field, id] {
        // A name that the validator turns down stops here, so nothing is sent and the dialog stays
        // open.
        if (field->validate())
            m_controller->save(id, field->text());
    });
    // A new entry is sent once: "Salvar" waits while it is on its way.
    if (!id) {
        // The controller outlives the dialog, so a creation begun from an earlier dialog may still
        // be running when this one opens. The starting state is therefore read here, and the
        // signal covers later changes.
        save->setEnabled(!m_controller->isCreating());
        connect(m_controller, &RoleCatalogueController::creatingChanged, save,
                [save](bool creating) { save->setEnabled(!creating); });
    }
    // The dialog is the receiver, so the connection goes away with it.
    connect(m_controller, &RoleCatalogueController::saved, dialog, &QDialog::accept);
    // The closing callback is empty because the controller was already told when "Salvar" was
    // pressed.
    DialogRunner::open(dialog, this, [](int) {}, true);
}

// Takes the id and the name instead of the entry, so the question and the deletion do not depend
// on the card, which a redraw may delete while the dialog is open. Cancelling or dismissing the
// dialog changes nothing.
void RoleManagementScreen::deleteRole(int id, const QString &nome)
{
    auto *dialog = AppAlertDialog::confirmation(
        QStringLiteral("Confirmar Exclusão"),
        QStringLiteral("Tem certeza que deseja excluir o cargo \"") + nome + QStringLiteral("\"?"),
        QStringLiteral("Excluir"), Theme::red700, this);
    dialog->setObjectName(QStringLiteral("deleteRoleDialog"));
    DialogRunner::open(
        dialog, this,
        [this, id](int result) {
            if (result == QDialog::Accepted)
                m_controller->remove(id);
        },
        true);
}
