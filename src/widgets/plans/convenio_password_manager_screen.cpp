#include "widgets/behaviour/focus_return.h"
#include "widgets/plans/convenio_password_manager_screen.h"

#include "controllers/plans/convenio_password_manager_controller.h"
#include "controllers/plans/portal_login_form_controller.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/common/glyph_label.h"
#include "platform/url_opener.h"
#include "widgets/plans/convenio_password_dialogs.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/app_bar.h"
#include "widgets/common/choice_field.h"
#include "widgets/common/clear_layout.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/floating_add_button.h"
#include "widgets/common/load_state_view.h"
#include "widgets/common/snack_bar.h"
#include "widgets/plans/switch_button.h"
#include "widgets/common/wrapped_label.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"
#include "widgets/common/form_dialog_frame.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kListWidth = 900;

QToolButton *cardButton(const IconFont::Glyph &glyph, const QColor &color, const QString &tooltip,
                        const QString &objectName)
{
    auto *button = IconFont::glyphButton(glyph, color, 22, tooltip, objectName);
    button->setAccessibleName(tooltip);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 18px; padding: 6px; }"
                                         " QToolButton:hover { background: rgba(0,0,0,18); }"));
    return button;
}

QWidget *heading(const QString &text, const QString &objectName)
{
    auto *box = new QWidget;
    box->setObjectName(objectName);
    auto *column = Layouts::column(box, {0, 8, 0, 0}, 4);
    QLabel *title = Theme::label(text, 18, QFont::Bold, Theme::brandRed);
    column->addWidget(title);
    auto *divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background-color: #E0E0E0;"));
    column->addWidget(divider);
    return box;
}

} // namespace

ConvenioPasswordManagerScreen::ConvenioPasswordManagerScreen(UserProfileProvider *profiles, QWidget *parent)
    : QWidget(parent), m_profiles(profiles), m_controller(new ConvenioPasswordManagerController(profiles, this))
{
    setObjectName(QStringLiteral("ConvenioPasswordManagerScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#ConvenioPasswordManagerScreen { background-color: #F5F5F5; }"));
    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 0);

    AppBar::Look look = AppBar::brand();
    look.background = Theme::darkGrey;
    look.shadow = true;
    auto *bar = new AppBar(QStringLiteral("passwordsAppBar"), QStringLiteral("Gerenciador de Senhas de Convênios"),
                           look);
    bar->addBackButton(this);
    m_eye = bar->addAction(Glyphs::visibility, QStringLiteral("Mostrar senhas"));
    m_eye->setObjectName(QStringLiteral("togglePasswords"));
    connect(m_eye, &QToolButton::clicked, m_controller, &ConvenioPasswordManagerController::togglePasswords);
    m_refresh = bar->addAction(Glyphs::refresh, QStringLiteral("Atualizar lista"));
    m_refresh->setObjectName(QStringLiteral("refresh"));
    connect(m_refresh, &QToolButton::clicked, m_controller, &ConvenioPasswordManagerController::refresh);
    layout->addWidget(bar);

    auto *state = new SectionState(Theme::brandRed, {QStringLiteral("Erro: "), Theme::textPrimary,
                                                     QStringLiteral("Nenhuma senha cadastrada.")});
    state->setObjectName(QStringLiteral("passwordsState"));
    buildList();
    m_body = new LoadStateView(state, m_scroll);
    m_body->setObjectName(QStringLiteral("passwordsBody"));
    layout->addWidget(m_body, 1);

    m_add = new FloatingAddButton(m_body, QStringLiteral("Adicionar Senha"));
    m_add->setObjectName(QStringLiteral("addPassword"));
    connect(m_add, &QToolButton::clicked, this, [this] { showAddEditPasswordDialog(); });

    connect(m_controller, &ConvenioPasswordManagerController::changed, this, &ConvenioPasswordManagerScreen::draw);
    connect(m_controller, &ConvenioPasswordManagerController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    draw();
    // The profile is read and the list loaded once the screen has been drawn.
    QTimer::singleShot(0, m_controller, &ConvenioPasswordManagerController::start);
}

void ConvenioPasswordManagerScreen::draw()
{
    const bool shown = m_controller->passwordsShown();
    m_eye->setIcon(IconFont::icon(shown ? Glyphs::visibilityOff : Glyphs::visibility, Qt::white, 24));
    m_eye->setToolTip(shown ? QStringLiteral("Ocultar senhas") : QStringLiteral("Mostrar senhas"));

    // The list keeps its scroll area from one drawing to the next, and so
    // the place the user scrolled to: after a deletion at its foot, the
    // eye's toggle or a reload the user stays where they were.
    if (m_body->showLoadState(m_controller->state(), m_controller->error(), m_controller->logins().isEmpty())) {
        fillList();
        m_body->showContent();
    }
}

void ConvenioPasswordManagerScreen::buildList()
{
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("passwordsList"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Theme::makeTransparent(m_scroll);
    auto *page = new QWidget;
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(16, 16, 16, 16);
    auto *listBox = new QWidget;
    listBox->setMaximumWidth(kListWidth);
    m_list = Layouts::column(listBox, {0, 0, 0, 0}, 12);
    centre->addWidget(listBox, 1);
    m_scroll->setWidget(page);
}

void ConvenioPasswordManagerScreen::fillList()
{
    // The old cards leave at once and are deleted later: the click that led
    // here may come from inside one of them.
    clearLayout(m_list);
    const QList<ConvenioPassword> publicLogins = m_controller->publicLogins();
    const QList<ConvenioPassword> privateLogins = m_controller->privateLogins();
    if (!publicLogins.isEmpty()) {
        m_list->addWidget(heading(QStringLiteral("Senhas Públicas"), QStringLiteral("publicHeading")));
        for (const ConvenioPassword &login : publicLogins)
            m_list->addWidget(buildCard(login));
        m_list->addSpacing(24 - m_list->spacing());
    }
    if (!privateLogins.isEmpty()) {
        m_list->addWidget(heading(QStringLiteral("Minhas Senhas Privadas"), QStringLiteral("privateHeading")));
        for (const ConvenioPassword &login : privateLogins)
            m_list->addWidget(buildCard(login));
    }
    m_list->addStretch(1);
}

QWidget *ConvenioPasswordManagerScreen::buildCard(const ConvenioPassword &login)
{
    auto *card = Theme::whiteCard(QStringLiteral("passwordCard"), 12);
    card->setProperty("loginId", login.id);
    FocusReturn::setRecord(card, login.id);
    card->setAttribute(Qt::WA_StyledBackground);
    Theme::addShadow(card, 6, QColor(0, 0, 0, 30), QPointF(0, 2), 12);
    auto *row = Layouts::row(card, {16, 14, 8, 14}, 8);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *name = Theme::label(login.convenioName, 16, QFont::Bold, Theme::darkGrey);
    name->setObjectName(QStringLiteral("planName"));
    name->setTextFormat(Qt::PlainText);
    texts->addWidget(name);
    texts->addSpacing(4);
    const bool shown = m_controller->passwordsShown();
    auto addRow = [this, texts](const QString &label, const QString &value, bool secret, bool revealed) {
        auto *copyable = new CopyableInfoRow(label, value, secret, revealed);
        connect(copyable, &CopyableInfoRow::copied, this,
                [this](const QString &message) { SnackBar::show(this, message, SnackBar::Kind::Success); });
        texts->addWidget(copyable, 0, Qt::AlignLeft);
    };
    addRow(QStringLiteral("Login"), login.login, false, false);
    if (login.operatorCode && !login.operatorCode->isEmpty())
        addRow(QStringLiteral("Cód. Operadora"), *login.operatorCode, false, false);
    addRow(QStringLiteral("Senha"), login.password, true, shown);
    if (login.description && !login.description->isEmpty()) {
        auto *description = new WrappedLabel(QStringLiteral("Descrição: ") + *login.description);
        description->setObjectName(QStringLiteral("description"));
        description->setTextFormat(Qt::PlainText);
        Theme::setTextStyle(description, 14);
        texts->addWidget(description);
    }
    QLabel *added = Theme::label(
        QStringLiteral("Adicionado em: ") + login.createdAt.toString(QStringLiteral("dd/MM/yyyy HH:mm")), 12,
        QFont::Normal, Theme::grey);
    added->setObjectName(QStringLiteral("createdAt"));
    texts->addSpacing(4);
    texts->addWidget(added);
    row->addLayout(texts, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    if (login.link && !login.link->isEmpty()) {
        QToolButton *open = cardButton(Glyphs::openInNew, Theme::brandRed, QStringLiteral("Abrir Link do Autorizador"),
                                       QStringLiteral("openLink"));
        const QString link = *login.link;
        connect(open, &QToolButton::clicked, this, [link] {
            // A link the opener refuses is left alone, without a message.
            (void)Platform::urlOpener().open(QUrl(link));
        });
        buttons->addWidget(open);
    }
    if (m_controller->canManage(login)) {
        QToolButton *edit =
            cardButton(Glyphs::edit, Theme::blueGrey500, QStringLiteral("Editar Senha"), QStringLiteral("editLogin"));
        connect(edit, &QToolButton::clicked, this, [this, login] { showAddEditPasswordDialog(login); });
        buttons->addWidget(edit);
        QToolButton *remove = cardButton(Glyphs::deleteIcon, Theme::failure, QStringLiteral("Excluir Senha"),
                                         QStringLiteral("deleteLogin"));
        connect(remove, &QToolButton::clicked, this, [this, login] { showDeleteConfirmationDialog(login); });
        buttons->addWidget(remove);
    }
    row->addLayout(buttons);
    row->setAlignment(buttons, Qt::AlignTop);
    return card;
}

void ConvenioPasswordManagerScreen::showAddEditPasswordDialog(std::optional<ConvenioPassword> login)
{
    auto *dialog = new AddPasswordDialog(m_profiles, std::move(login), this);
    DialogRunner::open(
        dialog, this,
        [this](int result) {
            if (result == QDialog::Accepted)
                m_controller->refresh();
        },
        true);
}

void ConvenioPasswordManagerScreen::showDeleteConfirmationDialog(const ConvenioPassword &login)
{
    QPushButton *cancel = AppAlertDialog::textButton(QStringLiteral("Cancelar"));
    cancel->setObjectName(QStringLiteral("cancel"));
    QPushButton *confirm = AppAlertDialog::textButton(QStringLiteral("Excluir"));
    confirm->setObjectName(QStringLiteral("confirm"));
    confirm->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::failure.name()));
    auto *dialog = new AppAlertDialog(QStringLiteral("Confirmar Exclusão"),
                                      QStringLiteral("Tem certeza que deseja excluir a senha para \"%1\" com login \"%2\"?")
                                          .arg(login.convenioName, login.login),
                                      nullptr, {cancel, confirm}, this);
    dialog->setObjectName(QStringLiteral("deletePasswordDialog"));
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    const int id = login.id;
    connect(confirm, &QPushButton::clicked, m_controller, [this, id] { m_controller->deleteLogin(id); });
    // "Excluir" waits for the answer (a second press sends nothing); then the
    // dialog closes, if it is still open.
    connect(m_controller, &ConvenioPasswordManagerController::changed, confirm,
            [this, confirm] { confirm->setEnabled(!m_controller->isDeleting()); });
    connect(m_controller, &ConvenioPasswordManagerController::deletionEnded, dialog, &QDialog::reject);
    DialogRunner::open(dialog, this, {}, true);
}

// ------------------------------------------------------------ the add and edit dialog

struct AddPasswordDialog::Frame {
    QWidget *content;
    QPushButton *cancel;
    QPushButton *save;
};

AddPasswordDialog::AddPasswordDialog(UserProfileProvider *profiles, std::optional<ConvenioPassword> passwordToEdit,
                                     QWidget *parent)
    : AddPasswordDialog(Frame{new QWidget, new QPushButton(QStringLiteral("Cancelar")),
                              new QPushButton(passwordToEdit ? QStringLiteral("Salvar") : QStringLiteral("Adicionar"))},
                        profiles, std::move(passwordToEdit), parent)
{
}

AddPasswordDialog::AddPasswordDialog(Frame frame, UserProfileProvider *profiles,
                                     std::optional<ConvenioPassword> passwordToEdit, QWidget *parent)
    : StandardDialog(passwordToEdit ? QStringLiteral("Editar Senha") : QStringLiteral("Adicionar Nova Senha"),
                     frame.content, {frame.cancel, frame.save}, 500, true, parent),
      m_controller(new PortalLoginFormController(PortalLoginRules::Form::Manager, profiles, passwordToEdit, this)),
      m_pages(new LoadStateView(new SectionState(Theme::brandRed,
                                                 {QStringLiteral("Erro ao carregar convênios: "), Theme::textPrimary,
                                                  QStringLiteral("Nenhum convênio encontrado para selecionar.")},
                                                 QMargins(0, 30, 0, 30)))),
      m_form(new QWidget), m_fields(new PortalLoginFields(m_form)), m_cancel(frame.cancel), m_save(frame.save)
{
    setObjectName(QStringLiteral("AddPasswordDialog"));
    FormDialogFrame::styleButtons(m_cancel, QStringLiteral("cancelButton"), m_save, QStringLiteral("saveButton"));

    auto *column = new QVBoxLayout(frame.content);
    column->setContentsMargins(0, 0, 0, 0);
    m_pages->state()->setObjectName(QStringLiteral("plansState"));
    m_pages->addContent(m_form);
    column->addWidget(m_pages);
    if (passwordToEdit)
        m_fields->fill(*passwordToEdit);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &AddPasswordDialog::submit);
    connect(m_controller, &PortalLoginFormController::changed, this, &AddPasswordDialog::drawPlans);
    closeOnFinish(this, m_controller);
    m_controller->loadPlans();
}

void AddPasswordDialog::drawPlans()
{
    // One request at a time: a second press while the login is sent does nothing.
    m_save->setEnabled(!m_controller->isSaving());
    if (!m_pages->showLoadState(m_controller->plansState(), m_controller->error(), m_controller->plans().isEmpty()))
        return;
    if (m_formBuilt)
        return;
    m_formBuilt = true;
    auto *column = Layouts::column(m_form, {0, 0, 0, 0}, 16);
    m_plan = new ChoiceField(QStringLiteral("Convênio"));
    m_plan->setObjectName(QStringLiteral("planField"));
    QList<ChoiceField::Choice> choices;
    for (const Convenio &plan : m_controller->plans())
        choices.append({plan.name, plan.id});
    m_plan->setChoices(choices);
    if (m_controller->login())
        m_plan->select(m_controller->login()->convenioId);
    column->addWidget(m_plan);
    if (m_controller->offersPrivacySwitch()) {
        m_switch = PortalLoginFields::addPrivacyRow(column, QStringLiteral("Visível apenas para você."),
                                                    m_controller->isPrivate());
        connect(m_switch, &SwitchButton::toggled, m_controller, &PortalLoginFormController::setPrivate);
    }
    column->addWidget(m_fields);
    m_pages->showContent();
    // The form is taller than the ring it replaces.
    if (isVisible())
        place();
}

void AddPasswordDialog::submit()
{
    // Without the form (plans loading, failed or none) there is nothing to save.
    if (m_controller->isSaving() || !m_plan || !m_pages->showsContent())
        return;
    const bool planChosen = m_plan->validateChosen(QStringLiteral("Selecione um convênio"));
    const bool fieldsValid = m_fields->validate();
    if (!planChosen || !fieldsValid)
        return;
    ConvenioPasswordDraft draft = m_fields->draft();
    draft.convenioId = m_plan->value();
    m_controller->save(std::move(draft));
}
