/*
 * Builds the user administration page once and afterwards only switches between its parts. Two
 * nested stacks hold the state on screen: the outer one chooses between the bare empty text and
 * the working column, the inner one between ring, no-match text and cards. Clicks and typing go to
 * the controller, whose changed signal leads back to redraw, which reads all it shows from the
 * controller. Each card's menu opens dialogs that work on a copy of the profile taken when the
 * card was drawn, and their answers go to the controller again. A password reset comes back by its
 * own signal and ends in a dialog that shows the new password.
 */
#include "widgets/behaviour/focus_return.h"
#include "widgets/admin/user_management_screen.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/admin/assign_function_dialog.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/app_bar.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/menu_icon_style.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/wrapped_label.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"
#include "widgets/common/glyph_label.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Shared by the page without any user and by the search that matches nobody, so the two read the
// same.
const QString kNoUsers = QStringLiteral("Nenhum usuário encontrado.");

// The chip colours of an active and an inactive account.
const QColor kActiveText(0x2E, 0x7D, 0x32);
const QColor kActiveFill(0xC8, 0xE6, 0xC9);
const QColor kInactiveText(0xC6, 0x28, 0x28);
const QColor kInactiveFill(0xFF, 0xCD, 0xD2);

WrappedLabel *centredText(const QString &text)
{
    auto *label = new WrappedLabel(text);
    label->setAlignment(Qt::AlignCenter);
    Theme::setTextStyle(label, 16);
    Theme::setTextColor(label, Theme::textPrimary);
    return label;
}

// The page has no parent here; the stack it is added to takes it over.
QWidget *ringPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new ProgressRing(Theme::brandRed, 36, 3.5), 0, Qt::AlignCenter);
    return page;
}

// A 40 by 40 label with a corner radius of 20 comes out as a circle. The style is bound to the
// object name, so it stays on this label.
QLabel *avatar(const QString &nome)
{
    auto *label = Theme::label(UserManagement::initial(nome), 18, QFont::Bold, Theme::brandRed);
    label->setObjectName(QStringLiteral("userInitial"));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(40, 40);
    QColor tint = Theme::brandRed;
    // Only this copy becomes translucent; the letter keeps the full brand red over a fill of the
    // same hue at a fifth of its strength.
    tint.setAlphaF(0.2);
    label->setStyleSheet(QStringLiteral("QLabel#userInitial { background: %1; border-radius: 20px; }")
                             .arg(Theme::cssColor(tint)));
    return label;
}

// Text and fill are chosen by the same flag, so a new state needs a colour in both pairs as well
// as a word.
QLabel *statusChip(bool active)
{
    auto *chip = Theme::label(active ? QStringLiteral("Ativo") : QStringLiteral("Inativo"), 14, QFont::Bold,
                              active ? kActiveText : kInactiveText);
    chip->setObjectName(QStringLiteral("statusChip"));
    chip->setAlignment(Qt::AlignCenter);
    chip->setStyleSheet(QStringLiteral("QLabel#statusChip { background: %1; border-radius: 8px; padding: 6px 12px; }")
                            .arg((active ? kActiveFill : kInactiveFill).name()));
    return chip;
}

// Returns a button without a parent; the layout or dialog it is handed to takes it over. Without a
// background it keeps the look the application gives its push buttons.
QPushButton *raisedButton(const QString &text, const QString &objectName, const QColor &background = QColor())
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    // Off, so that a dialog does not make this button its default merely because it has the focus.
    // Enter on the focused button is then left to the ButtonKeys rule.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    // A default-constructed QColor is invalid, which is how "no colour given" is told apart from a
    // real one, black included.
    if (background.isValid())
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; }").arg(background.name()));
    return button;
}

// A question answered with "Cancelar" (no) or a raised button (yes).
AppAlertDialog *question(const QString &objectName, const QString &title, const QString &text,
                         QPushButton *confirm, QWidget *parent)
{
    QPushButton *cancel = AppAlertDialog::textButton(QStringLiteral("Cancelar"));
    cancel->setObjectName(QStringLiteral("cancel"));
    auto *dialog = new AppAlertDialog(title, text, nullptr, {cancel, confirm}, parent);
    dialog->setObjectName(objectName);
    // These two connections turn the buttons into the dialog's result. Callers test for
    // QDialog::Accepted, so closing by "Cancelar" counts as no and triggers nothing.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    return dialog;
}

} // namespace

// Builds every widget before the first fetch, since redraw uses both stacks, the pager and the
// card layout without checking them for null. The controller is a child of the screen and goes
// with it.
UserManagementScreen::UserManagementScreen(QWidget *parent)
    : QWidget(parent), m_controller(new UserManagementController(this))
{
    setObjectName(QStringLiteral("userManagementScreen"));
    // A QWidget subclass does not paint a style sheet background of its own accord; this attribute
    // makes it do so.
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 0);

    AppBar::Look look = AppBar::light();
    look.titleColor = Theme::textPrimary;
    auto *bar = new AppBar(QStringLiteral("userManagementBar"), QStringLiteral("Gerenciamento de Usuários"), look);
    bar->addBackButton(this);
    m_refresh = bar->addAction(Glyphs::refresh, QStringLiteral("Atualizar lista"));
    m_refresh->setObjectName(QStringLiteral("refreshUsers"));
    connect(m_refresh, &QToolButton::clicked, m_controller, &UserManagementController::refresh);
    layout->addWidget(bar);

    m_body = new QStackedWidget;
    // The stretch gives the stack all the height the bar leaves.
    layout->addWidget(m_body, 1);

    // No user at all: the text alone.
    m_emptyPage = new QWidget;
    auto *emptyLayout = new QVBoxLayout(m_emptyPage);
    emptyLayout->setContentsMargins(16, 16, 16, 16);
    // Equal stretches above and below keep the text in the middle of the page's height.
    emptyLayout->addStretch(1);
    emptyLayout->addWidget(centredText(kNoUsers));
    emptyLayout->addStretch(1);
    m_body->addWidget(m_emptyPage);

    // The centred column, at most 800 wide: search, cards, page controls.
    m_contentPage = new QWidget;
    auto *centring = new QHBoxLayout(m_contentPage);
    centring->setContentsMargins(0, 0, 0, 0);
    auto *column = new QWidget;
    // On a wider window the layout splits the surplus evenly: in a page 1000 wide the column takes
    // 800 and 100 stay free on either side. A narrower page gives it the full width.
    column->setMaximumWidth(800);
    centring->addWidget(column);
    auto *columnLayout = Layouts::column(column, {0, 0, 0, 0}, 0);

    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("userSearch"));
    m_search->setPlaceholderText(QStringLiteral("Buscar por nome ou email"));
    m_search->setAccessibleName(QStringLiteral("Buscar por nome ou email"));
    m_search->addAction(IconFont::icon(Glyphs::search, Theme::greyDark, 22), QLineEdit::LeadingPosition);
    m_search->setMinimumHeight(48);
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid %1; border-radius: 8px;"
                                           " padding: 0px 8px; }"
                                           " QLineEdit:focus { border: 2px solid %2; }")
                                .arg(Theme::grey.name(), Theme::brandRed.name()));
    // Only changes of the text act; the cursor and the selection do nothing.
    connect(m_search, &QLineEdit::textChanged, m_controller, &UserManagementController::setSearchText);
    auto *searchBox = new QWidget;
    auto *searchLayout = new QVBoxLayout(searchBox);
    searchLayout->setContentsMargins(16, 16, 16, 8);
    searchLayout->addWidget(m_search);
    columnLayout->addWidget(searchBox);

    // The order of the pages matters: 0 is the ring, 1 the no-match text, 2 the cards. drawCards,
    // userCards and isShowingEmptyText use these numbers, so a page inserted before the last one
    // means changing them too.
    m_listArea = new QStackedWidget;
    m_ringPage = ringPage();
    m_listArea->addWidget(m_ringPage);
    m_noMatch = centredText(kNoUsers);
    m_noMatch->setObjectName(QStringLiteral("noMatchingUser"));
    auto *noMatchPage = new QWidget;
    auto *noMatchLayout = new QVBoxLayout(noMatchPage);
    noMatchLayout->addWidget(m_noMatch, 0, Qt::AlignTop);
    m_listArea->addWidget(noMatchPage);
    auto *scroll = new QScrollArea;
    // The card container follows the width of the viewport, so long names wrap inside it. That is
    // why the horizontal scroll bar can be switched off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Theme::makeTransparent(scroll);
    m_cards = new QWidget;
    m_cardsLayout = new QVBoxLayout(m_cards);
    m_cardsLayout->setContentsMargins(12, 4, 12, 4);
    m_cardsLayout->setSpacing(4);
    scroll->setWidget(m_cards);
    m_listArea->addWidget(scroll);
    // Only this area is swapped while a page loads. The search field lies outside it and so keeps
    // its text and focus.
    columnLayout->addWidget(m_listArea, 1);

    m_pager = new QWidget;
    m_pager->setObjectName(QStringLiteral("pager"));
    auto *pagerLayout = Layouts::row(m_pager, {8, 8, 8, 16}, 16);
    pagerLayout->addStretch(1);
    m_previous = raisedButton(QStringLiteral("Anterior"), QStringLiteral("previousPage"));
    m_pageLabel = Theme::label(QString(), 14, QFont::Normal, Theme::textPrimary);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_next = raisedButton(QStringLiteral("Próxima"), QStringLiteral("nextPage"));
    pagerLayout->addWidget(m_previous);
    pagerLayout->addWidget(m_pageLabel);
    pagerLayout->addWidget(m_next);
    pagerLayout->addStretch(1);
    connect(m_previous, &QPushButton::clicked, m_controller, &UserManagementController::previousPage);
    connect(m_next, &QPushButton::clicked, m_controller, &UserManagementController::nextPage);
    columnLayout->addWidget(m_pager);
    // A message never covers "Anterior" and "Próxima".
    SnackBar::keepAbove(m_pager);
    m_body->addWidget(m_contentPage);

    // The only way the page is brought up to date: no button handler here touches the list or the
    // pager itself.
    connect(m_controller, &UserManagementController::changed, this, &UserManagementScreen::redraw);
    connect(m_controller, &UserManagementController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    connect(m_controller, &UserManagementController::passwordReset, this,
            &UserManagementScreen::showNewPasswordInfoDialog);
    // Comes last, so that a signal sent during the call already finds its connections and widgets
    // in place. Until the first redraw the outer stack shows the page added first, the empty one.
    m_controller->fetchUsers(1);
}

// Both stacks have to be asked, because the inner one keeps its page while it is hidden. After a
// load that brings no user, redraw leaves the inner stack on the ring and shows the empty page
// over it; the inner stack alone would still say "loading".
bool UserManagementScreen::isShowingRing() const
{
    return m_body->currentWidget() == m_contentPage && m_listArea->currentWidget() == m_ringPage;
}

bool UserManagementScreen::isShowingEmptyText() const
{
    // Inner page 1 counts only while the content page is in front, for the same reason as in
    // isShowingRing.
    return m_body->currentWidget() == m_emptyPage ||
           (m_body->currentWidget() == m_contentPage && m_listArea->currentIndex() == 1);
}

QList<QWidget *> UserManagementScreen::userCards() const
{
    QList<QWidget *> cards;
    // The layout can still hold the cards of an earlier draw while the ring or the no-match text
    // is in front; those must not be reported as shown.
    if (m_listArea->currentIndex() != 2)
        return cards;
    // The last item is the stretch added by drawCards. It has no widget, so the test below leaves
    // it out.
    for (int i = 0; i < m_cardsLayout->count(); ++i) {
        if (QWidget *card = m_cardsLayout->itemAt(i)->widget())
            cards.append(card);
    }
    return cards;
}

// Chooses between four states: loading, no user at all, nobody matching, and cards. Loading is
// settled first, so a page still empty because its users are on the way does not flash the empty
// text.
void UserManagementScreen::redraw()
{
    const bool loading = m_controller->isLoading();
    // No user at all; a search that found nobody keeps its field.
    if (!loading && m_controller->pageUsers().isEmpty() && m_controller->loadedSearch().isEmpty()) {
        m_body->setCurrentWidget(m_emptyPage);
        return;
    }
    m_body->setCurrentWidget(m_contentPage);
    // A search that found nobody has no pages to turn.
    m_pager->setVisible(!loading && !m_controller->pageUsers().isEmpty());
    // The pager is hidden at this point, so its buttons and label may keep their old values; they
    // are set once the load has ended.
    if (loading) {
        m_listArea->setCurrentWidget(m_ringPage);
        return;
    }
    m_previous->setEnabled(m_controller->canGoBack());
    m_next->setEnabled(m_controller->canGoForward());
    m_pageLabel->setText(m_controller->pageLabel());
    // A page that has users can still end in the no-match text, when the typed search leaves none
    // of them. The pager then stays visible, as it depends on the loaded page and not on the
    // narrowed list.
    drawCards();
}

// Makes new cards on every draw instead of updating old ones. A pointer to a card must therefore
// not be kept past the controller's next change.
void UserManagementScreen::drawCards()
{
    const QList<UserProfile> users = m_controller->shownUsers();
    // Returns before clearing, so the previous cards stay in the hidden page; userCards checks the
    // page number for that reason.
    if (users.isEmpty()) {
        m_listArea->setCurrentIndex(1);
        return;
    }
    clearLayout(m_cardsLayout);
    for (const UserProfile &user : users)
        m_cardsLayout->addWidget(userCard(user));
    // Takes up the height left over, so a few cards sit at the top instead of spreading over the
    // area.
    m_cardsLayout->addStretch(1);
    m_listArea->setCurrentIndex(2);
}

QWidget *UserManagementScreen::userCard(const UserProfile &user)
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("userCard"));
    card->setProperty("userId", user.id);
    // The record is the user's id and not the widget: a redraw replaces the card, while the new
    // card of the same user carries the same id.
    FocusReturn::setRecord(card, user.id);
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector names the card, so the labels and the button inside it do not inherit its fill
    // and rounded corners.
    card->setStyleSheet(QStringLiteral("#userCard { background: %1; border-radius: 12px; }")
                            .arg(Theme::cardBackground.name()));
    Theme::addShadow(card, 6, QColor(0, 0, 0, 30), QPointF(0, 1), 12);
    auto *row = Layouts::row(card, {16, 10, 8, 10}, 16);
    row->addWidget(avatar(user.nome), 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = Theme::label(user.nome, 16, QFont::DemiBold, Theme::textPrimary);
    name->setObjectName(QStringLiteral("userName"));
    name->setWordWrap(true);
    texts->addWidget(name);
    auto *roleLine = Theme::label(UserManagement::roleAndEmail(user), 14, QFont::Normal, Theme::textSecondary);
    roleLine->setObjectName(QStringLiteral("userRoleLine"));
    roleLine->setWordWrap(true);
    texts->addWidget(roleLine);
    // A user without a function line gets no label at all, so the card has no blank line in its
    // place.
    if (const std::optional<QString> function = UserManagement::functionLine(user)) {
        auto *functionLabel = Theme::label(*function, 12, QFont::Medium, Theme::greyDark);
        functionLabel->setObjectName(QStringLiteral("userFunctionLine"));
        functionLabel->setWordWrap(true);
        texts->addWidget(functionLabel);
    }
    row->addLayout(texts, 1);
    row->addWidget(statusChip(user.isActive), 0, Qt::AlignVCenter);

    auto *menuButton = IconFont::glyphButton(Glyphs::moreVert, Theme::greyDark, 24, QStringLiteral("Mostrar menu"),
                                             QStringLiteral("userMenuButton"));
    // The lambda holds its own copy of the profile, as the loop's list is gone by the time of a
    // click. Menu and dialogs thus work on the values the card displays, until a redraw makes a
    // new card.
    connect(menuButton, &QToolButton::clicked, this, [this, menuButton, user] { openUserMenu(menuButton, user); });
    row->addWidget(menuButton, 0, Qt::AlignVCenter);
    return card;
}

// Returns at once, with the menu open. The pointer is good only until the menu closes, since it
// then deletes itself.
QMenu *UserManagementScreen::openUserMenu(QWidget *anchor, const UserProfile &user)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("userMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(QStringLiteral("QMenu#userMenu::item { min-height: 48px; padding: 0px 24px; }"));
    // Each entry carries a fixed value beside its text, so it can be recognised even where the
    // text varies. The actions run with the screen as context, so none runs after the screen is
    // gone.
    const auto add = [this, menu](const QString &text, const QString &value, std::function<void()> run) {
        QAction *action = menu->addAction(text);
        action->setData(value);
        connect(action, &QAction::triggered, this, std::move(run));
    };
    add(QStringLiteral("Editar Cargo"), QStringLiteral("edit_role"), [this, user] { showEditRoleDialog(user); });
    add(QStringLiteral("Atribuir Função"), QStringLiteral("assign_function"),
        [this, user] { showAssignFunctionDialog(user); });
    // The text names the change and not the present state: an active user is offered "Desativar
    // Usuário". The value is the same in both cases.
    add(user.isActive ? QStringLiteral("Desativar Usuário") : QStringLiteral("Ativar Usuário"),
        QStringLiteral("toggle_status"), [this, user] { toggleUserStatus(user); });
    add(QStringLiteral("Redefinir Senha"), QStringLiteral("reset_password"),
        [this, user] { showResetPasswordDialog(user); });
    // Lines up the right edges of menu and button. With a button 40 wide and a menu 200 wide, x is
    // 40 - 200 = -160 from the button's left edge, and the menu ends where the button does. The
    // entries must be added before this, as the width hint depends on them.
    menu->popup(anchor->mapToGlobal(QPoint(anchor->width() - menu->sizeHint().width(), anchor->height())));
    return menu;
}

void UserManagementScreen::showEditRoleDialog(const UserProfile &user)
{
    auto *roles = new QComboBox;
    roles->setObjectName(QStringLiteral("roleField"));
    // The order has to follow the numeric values of UserRole, because the current role's number is
    // used below as its position in the list. Saving reads the number stored with the entry and
    // does not depend on the position.
    for (UserRole role : {UserRole::admin, UserRole::gerente, UserRole::coordenador, UserRole::master,
                          UserRole::colaborador, UserRole::desconhecido})
        roles->addItem(UserManagement::roleLabel(role), QVariant::fromValue(int(role)));
    roles->setCurrentIndex(int(user.cargo));
    roles->setMinimumHeight(44);

    QPushButton *cancel = AppAlertDialog::textButton(QStringLiteral("Cancelar"));
    cancel->setObjectName(QStringLiteral("cancel"));
    QPushButton *save = AppAlertDialog::textButton(QStringLiteral("Salvar"));
    save->setObjectName(QStringLiteral("save"));
    auto *dialog = new AppAlertDialog(QStringLiteral("Alterar Cargo de ") + user.nome, QString(), roles,
                                      {cancel, save}, this);
    dialog->setObjectName(QStringLiteral("editRoleDialog"));
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // "Salvar" is never busy: every press sends, and the dialog closes as
    // soon as a change it sent has ended, whatever its outcome.
    auto sent = std::make_shared<QList<int>>();
    // The list of sent changes is shared by this lambda and the next one and lives as long as
    // their connections. The id is copied, so the profile passed in need not outlive this method.
    connect(save, &QPushButton::clicked, dialog, [this, roles, sent, id = user.id] {
        // updateRole returns the number under which roleUpdateEnded later reports this change. It
        // must be in the list before that signal arrives, or the dialog would not know the change
        // as its own.
        sent->append(m_controller->updateRole(id, UserRole(roles->currentData().toInt())));
    });
    // The signal reports every role change of the controller, so the number decides whether it
    // concerns this dialog. If two presses sent changes 7 and 8, the end of either closes it,
    // while the end of 6, sent from elsewhere, does not.
    connect(m_controller, &UserManagementController::roleUpdateEnded, dialog, [dialog, sent](int change) {
        if (sent->contains(change))
            dialog->accept();
    });
    // Nothing is left to do with the result: the change was already sent by the button.
    DialogRunner::open(dialog, this, [](int) {}, true);
}

void UserManagementScreen::showAssignFunctionDialog(const UserProfile &user)
{
    // The callback belongs to the dialog and may be called when the controller no longer exists;
    // the QPointer is null by then and the call does nothing.
    QPointer<UserManagementController> controller(m_controller);
    auto *dialog = new AssignFunctionDialog(user, [controller] {
        if (controller)
            controller->functionAssigned();
    }, this);
    DialogRunner::open(dialog, this, [](int) {});
}

void UserManagementScreen::toggleUserStatus(const UserProfile &user)
{
    // Settled when the question opens and sent unchanged on yes, so the request matches the
    // wording the person agreed to even if the list was reloaded meanwhile. For an active user it
    // is false, the verb is "desativar" and the button reads "DESATIVAR".
    const bool activate = !user.isActive;
    const QString verb = activate ? QStringLiteral("ativar") : QStringLiteral("desativar");
    auto *dialog = question(QStringLiteral("statusDialog"), QStringLiteral("Confirmar Ação"),
                            QStringLiteral("Tem certeza que deseja ") + verb + QStringLiteral(" o usuário ") +
                                user.nome + QLatin1Char('?'),
                            raisedButton(verb.toUpper(), QStringLiteral("confirm")), this);
    DialogRunner::open(
        dialog, this,
        [this, id = user.id, activate](int result) {
            if (result == QDialog::Accepted)
                m_controller->setUserActive(id, activate);
        },
        true);
}

void UserManagementScreen::showResetPasswordDialog(const UserProfile &user)
{
    auto *dialog = question(QStringLiteral("resetPasswordDialog"), QStringLiteral("Redefinir Senha"),
                            QStringLiteral("Você tem certeza que deseja redefinir a senha de ") + user.nome +
                                QStringLiteral("? Uma nova senha temporária será gerada."),
                            raisedButton(QStringLiteral("REDEFINIR"), QStringLiteral("confirm"), Theme::orange500),
                            this);
    // On yes this only starts the reset. The new password arrives with the controller's
    // passwordReset signal, which opens showNewPasswordInfoDialog.
    DialogRunner::open(
        dialog, this,
        [this, user](int result) {
            if (result == QDialog::Accepted)
                m_controller->resetPassword(user);
        },
        true);
}

// Called through the passwordReset signal, not by the reset dialog, which has closed by then. The
// password is only displayed here; this screen stores it in no field.
void UserManagementScreen::showNewPasswordInfoDialog(const QString &nome, const QString &password)
{
    auto *content = new QWidget;
    auto *column = Layouts::column(content, {0, 0, 0, 0}, 0);
    column->addWidget(Theme::label(QStringLiteral("A nova senha temporária é:"), 16, QFont::Normal,
                                   Theme::textSecondary));
    column->addSpacing(16);
    auto *shown = Theme::label(password, 18, QFont::Bold, Theme::textPrimary);
    shown->setObjectName(QStringLiteral("temporaryPassword"));
    // Lets the password be marked and copied with the mouse or the keyboard, as the advice below
    // it asks.
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A label otherwise guesses the format from the text, and a password containing something like
    // a tag could be drawn as rich text with characters missing.
    shown->setTextFormat(Qt::PlainText);
    shown->setCursor(Qt::IBeamCursor);
    column->addWidget(shown);
    column->addSpacing(16);
    auto *advice = Theme::label(QStringLiteral("Por favor, copie e informe ao usuário."), 16, QFont::Normal,
                                Theme::textSecondary);
    advice->setWordWrap(true);
    column->addWidget(advice);

    QPushButton *close = AppAlertDialog::textButton(QStringLiteral("FECHAR"));
    close->setObjectName(QStringLiteral("close"));
    auto *dialog = new AppAlertDialog(QStringLiteral("Senha Redefinida para ") + nome, QString(), content, {close},
                                      this);
    dialog->setObjectName(QStringLiteral("newPasswordDialog"));
    connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    DialogRunner::open(dialog, this, [](int) {}, true);
}
