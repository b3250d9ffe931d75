/*
 * Lists the clinic's units as cards and opens the editor or the delete confirmation for them. The
 * controller holds the units and their loading state; its changed signal makes redraw rebuild the
 * column from scratch, so the cards keep no state of their own. The editor and the confirmation
 * report back through a result callback, and only an accepted one reaches the controller. Its
 * feedback signal goes to a snack bar.
 */
#include "screens/admin/unidades/unidades_admin_screen.h"

#include "platform/glyphs.h"
#include "screens/admin/unidades/add_edit_unidade_dialog.h"
#include "widgets/common/alert_dialog.h"
#include "widgets/common/app_bar.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/floating_add_button.h"
#include "widgets/common/section_state.h"
#include "widgets/common/snack_bar.h"
#include "widgets/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The button has no parent until the card's row layout takes it in, which also ties its lifetime
// to the card.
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

// Builds the fixed frame first (bar, scrolling column, floating button), then connects the
// controller, and loads last. m_list must be declared before m_listLayout in the class, since the
// layout is constructed on it.
UnidadesAdminScreen::UnidadesAdminScreen(QWidget *parent)
    : QWidget(parent), m_controller(new UnidadesAdminController(this)), m_state(new SectionState(Theme::brandRed)),
      m_list(new QWidget), m_listLayout(new QVBoxLayout(m_list))
{
    setObjectName(QStringLiteral("unidadesAdminScreen"));
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(QStringLiteral("unidadesAdminBar"), QStringLiteral("Gerenciar Unidades"), AppBar::brand());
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
    column->setContentsMargins(16, 16, 16, 16 + 72);   // room for the floating button
    column->setSpacing(0);
    column->addWidget(m_state);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(12);
    column->addWidget(m_list);
    // Without this stretch a few cards would be spread over the full height instead of standing at
    // the top.
    column->addStretch(1);
    scroll->setWidget(content);
    bodyLayout->addWidget(scroll);
    layout->addWidget(body, 1);
    // Its parent is body, outside the scroll area, so the button does not move with the cards.
    m_add = new FloatingAddButton(body, QStringLiteral("Adicionar Unidade"));
    // The lambda leaves out clicked's bool, so showAddEditDialog runs with its default, an absent
    // unit, which means adding.
    connect(m_add, &QToolButton::clicked, this, [this] { showAddEditDialog(); });

    connect(m_controller, &UnidadesAdminController::changed, this, &UnidadesAdminScreen::redraw);
    connect(m_controller, &UnidadesAdminController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    // Called once the two connections stand, so that signals sent during the call are not lost.
    m_controller->reload();
}

QList<QWidget *> UnidadesAdminScreen::unitCards() const
{
    QList<QWidget *> out;
    // Hidden here means hidden explicitly by redraw, not that the whole screen is off display, so
    // the cards can also be read before the screen is shown.
    if (!m_list->isVisibleTo(this))
        return out;
    for (int i = 0; i < m_listLayout->count(); ++i) {
        // An item that holds a layout or a spacer has no widget and is skipped.
        if (QWidget *card = m_listLayout->itemAt(i)->widget())
            out.append(card);
    }
    return out;
}

void UnidadesAdminScreen::redraw()
{
    using State = UnidadesAdminController::State;
    // Cleared before the state is looked at, so the cards of an earlier load do not survive into a
    // loading, failed or empty view.
    clearLayout(m_listLayout);
    const State state = m_controller->state();
    // Decides which of the two widgets in the column is visible; exactly one of them is. A list
    // that loaded with zero units counts as no units and gets a message.
    const bool hasUnits = state == State::Loaded && !m_controller->units().isEmpty();
    m_state->setVisible(!hasUnits);
    m_list->setVisible(hasUnits);
    // Idle is drawn like Loading, so the screen does not claim that there are no units before a
    // load has given an answer.
    if (state == State::Loading || state == State::Idle)
        m_state->showLoading();
    else if (state == State::Failed)
        m_state->showMessage(QStringLiteral("Erro ao carregar unidades: ") + m_controller->error(), Theme::textPrimary);
    else if (!hasUnits)
        m_state->showMessage(QStringLiteral("Nenhuma unidade cadastrada."));
    if (!hasUnits)
        return;
    for (const Unidade &unidade : m_controller->units())
        m_listLayout->addWidget(unitCard(unidade));
}

// Builds one entry: the texts take the spare width and the two buttons keep to the right edge. The
// frame is returned directly, without a wrapper, because the list layout already puts 12 pixels
// between entries.
QWidget *UnidadesAdminScreen::unitCard(const Unidade &unidade)
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("unitCard"));
    card->setProperty("unitId", unidade.id);
    card->setAttribute(Qt::WA_StyledBackground);
    // Limited by object name, so the labels and buttons in the card do not inherit the white
    // rounded background.
    card->setStyleSheet(QStringLiteral("#unitCard { background: white; border-radius: 12px; }"));
    Theme::addShadow(card, 4, QColor(0, 0, 0, 40), QPointF(0, 1));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 10, 8, 10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = Theme::label(unidade.nome, 16, QFont::Bold, Theme::textPrimary);
    name->setObjectName(QStringLiteral("unitName"));
    // Name and address are free text and are shown literally, even where they look like markup.
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    texts->addWidget(name);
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
    // Both lambdas copy the unit. The reference comes from the controller's list and may no longer
    // be valid when a button is pressed later.
    connect(edit, &QToolButton::clicked, this, [this, unidade] { showAddEditDialog(unidade); });
    connect(remove, &QToolButton::clicked, this, [this, unidade] { showDeleteDialog(unidade); });
    return card;
}

void UnidadesAdminScreen::showAddEditDialog(const std::optional<Unidade> &unidade)
{
    auto *editor = new AdminUnits::AddEditUnidadeDialog(unidade, this);
    // The editor is told nothing about the controller, which learns of the change through
    // unitSaved after an accepted close. Whether the unit was new is noted at opening time, from
    // the absence of a unit. For example, opening from the floating button gives wasNew = true,
    // and opening from a pencil gives false.
    DialogRunner::open(
        editor, this,
        [this, wasNew = !unidade.has_value()](int result) {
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
    // Only the id is kept for the callback, as the name is already part of the question. A result
    // other than Accepted leaves the unit alone.
    DialogRunner::open(
        dialog, this,
        [this, id = unidade.id](int result) {
            if (result == QDialog::Accepted)
                m_controller->remove(id);
        },
        true);
}
