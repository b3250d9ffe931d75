/*
 * Builds the sign-in form and ties its controls to a LoginController that it owns. Input goes one
 * way: the button or Enter calls signIn(), which checks the fields and hands their texts to the
 * controller. Answers come back as signals, which update the button and message, open the
 * dashboard, close the reset dialog or show a snack bar. The constructor makes its connections
 * before it fills in a remembered credential, because ticking the box there has to reach
 * m_rememberMe. Steps that change the screen look up the Navigator when they run and do nothing if
 * there is none.
 */
#include "widgets/shell/login_form_card.h"

#include "widgets/behaviour/opening_focus.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/brand_check_box.h"
#include "widgets/shell/form_card.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/text_field.h"
#include "widgets/common/wrapped_label.h"
#include "widgets/theme/theme.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The properties are set before the button is first shown, because style sheet rules that select
// on a property are matched when a widget is polished. The button has no parent until the layout
// it is put in belongs to a widget.
QPushButton *textButton(const QString &text, bool bold = false)
{
    auto *button = new QPushButton(text);
    button->setProperty("variant", QStringLiteral("text"));
    if (bold)
        button->setProperty("emphasis", QStringLiteral("bold"));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

LoginFormCard::LoginFormCard(bool compact, UserProfileProvider *profiles, QWidget *parent)
    : QWidget(parent), m_compact(compact), m_controller(new LoginController(profiles, this)),
      m_credential(new TextField(QStringLiteral("Email ou CPF"))),
      m_password(new TextField(QStringLiteral("Senha"))),
      m_rememberBox(new BrandCheckBox(QStringLiteral("Lembrar-me"))),
      m_forgot(textButton(QStringLiteral("Esqueci minha senha"))), m_signIn(new LoadingButton(QStringLiteral("Entrar"))),
      m_message(new WrappedLabel), m_register(textButton(QStringLiteral("Cadastre-se"), true))
{
    m_credential->setObjectName(QStringLiteral("credential"));
    // A validator returns the message to show, or a null string when the text is accepted. Only
    // emptiness is tested here; whether the text is a real e-mail or CPF is not.
    m_credential->setValidator([](const QString &text) {
        return text.isEmpty() ? QStringLiteral("Por favor, insira seu email ou CPF.") : QString();
    });
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setObscured(true, true);
    m_password->setValidator(
        [](const QString &text) { return text.isEmpty() ? QStringLiteral("Por favor, insira a senha.") : QString(); });
    connect(m_password, &TextField::submitted, this, &LoginFormCard::signIn);

    // m_rememberMe changes only through this signal, and signIn() reads the flag, not the box.
    connect(m_rememberBox, &QCheckBox::stateChanged, this,
            [this](int state) { m_rememberMe = state == Qt::Checked; });
    connect(m_forgot, &QPushButton::clicked, this, [this] { openForgotPasswordDialog(); });

    m_signIn->setObjectName(QStringLiteral("signIn"));
    m_signIn->setCursor(Qt::PointingHandCursor);
    m_signIn->setMinimumHeight(48);
    connect(m_signIn, &QPushButton::clicked, this, &LoginFormCard::signIn);

    m_message->setObjectName(QStringLiteral("message"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Theme::setTextStyle(m_message, 12);
    Theme::setTextColor(m_message, Theme::brandRed);
    // A hidden widget takes no room in its layout, so the form shows no gap under the button until
    // showState() has a failure to show.
    m_message->hide();

    connect(m_register, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pushNamed(Routes::registration);
    });

    // The form itself.
    auto *form = new QVBoxLayout;
    form->setSpacing(16);
    form->addWidget(m_credential);
    form->addWidget(m_password);
    auto *options = new QHBoxLayout;
    options->setContentsMargins(0, 0, 0, 0);
    options->addWidget(m_rememberBox);
    options->addStretch(1);
    options->addWidget(m_forgot);
    form->addLayout(options);
    form->addWidget(m_signIn);
    form->addWidget(m_message);
    auto *signUp = new QHBoxLayout;
    signUp->setSpacing(0);
    signUp->addStretch(1);
    signUp->addWidget(Theme::label(QStringLiteral("Não tem uma conta?"), 14, QFont::Normal, Theme::greyDark));
    signUp->addWidget(m_register);
    signUp->addStretch(1);
    form->addLayout(signUp);

    auto *outer = new QVBoxLayout(this);
    if (compact) {
        outer->setContentsMargins(24, 32, 24, 24);
        outer->addLayout(form);
    } else {
        outer->setContentsMargins(0, 0, 0, 0);
        auto *card = new FormCard;
        auto *logo = new QLabel;
        logo->setObjectName(QStringLiteral("logo"));
        logo->setPixmap(Theme::logo().scaled(150, 150, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        logo->setAlignment(Qt::AlignCenter);
        card->contentLayout()->addWidget(logo);
        auto *title = Theme::label(QStringLiteral("Varena"), 24, QFont::Black, Theme::darkGrey);
        title->setAlignment(Qt::AlignCenter);
        auto *subtitle = Theme::label(QStringLiteral("Portal da Intranet"), 14, QFont::Normal, Theme::greyDark);
        subtitle->setAlignment(Qt::AlignCenter);
        auto *heading = new QVBoxLayout;
        heading->setSpacing(4);
        heading->addWidget(title);
        heading->addWidget(subtitle);
        card->contentLayout()->addLayout(heading);
        card->contentLayout()->addSpacing(8);
        card->contentLayout()->addLayout(form);
        // With a horizontal alignment the card gets the width of its sizeHint() where there is
        // room, instead of being stretched across the form.
        outer->addWidget(card, 0, Qt::AlignHCenter);
    }

    connect(m_controller, &LoginController::changed, this, &LoginFormCard::showState);
    connect(m_controller, &LoginController::signedIn, this, &LoginFormCard::openDashboard);
    // The asker is the dialog that was passed to requestPasswordReset(). The cast gives null for
    // anything that is not a dialog, and one already dismissed is no longer visible, so neither is
    // accepted.
    connect(m_controller, &LoginController::resetRequestAnswered, this, [this](QObject *asker) {
        if (!Navigator::isMounted(this))
            return;
        auto *dialog = qobject_cast<QDialog *>(asker);
        if (dialog && dialog->isVisible())
            dialog->accept();
    });
    connect(m_controller, &LoginController::feedback, this,
            [this](const Feedback &feedback) { SnackBar::show(this, feedback); });

    loadRememberedCredential();
    // The keyboard goes to the first empty field: the password under a
    // remembered credential.
    OpeningFocus::preferEmptyField(this);
}

// Without a saved credential the field stays empty and the box unticked. With one,
// setChecked(true) also sets m_rememberMe through the connected signal; otherwise the next sign-in
// would go out with remembering turned off.
void LoginFormCard::loadRememberedCredential()
{
    const std::optional<QString> saved = LoginController::rememberedCredential();
    if (!saved)
        return;
    m_credential->setText(*saved);
    m_rememberBox->setChecked(true);
}

QString LoginFormCard::message() const { return m_message->text(); }

// Runs at each change the controller reports. The label is touched only when the text differs: an
// empty error at the start leaves it hidden, and an error that becomes empty later hides it again.
void LoginFormCard::showState()
{
    m_signIn->setBusy(m_controller->isBusy());
    // The last failure stays shown while the next attempt runs.
    const QString &failure = m_controller->error();
    if (failure != m_message->text()) {
        m_message->setText(failure);
        Theme::setTextColor(m_message, Theme::failure);
        m_message->setVisible(!failure.isEmpty());
    }
}

void LoginFormCard::signIn()
{
    // Enter in the password field arrives here as well as the button, so the check stands here and
    // not on the button alone; without it a second attempt could start while one is running.
    if (m_controller->isBusy())
        return;
    if (!TextField::validateAll({m_credential, m_password}))
        return;
    m_controller->signIn(m_credential->text(), m_password->text(), m_rememberMe);
}

void LoginFormCard::openDashboard(int userId)
{
    // The answer comes later, when the user may have moved on; without this check a late one could
    // replace a screen other than the sign-in.
    if (!Navigator::isMounted(this))
        return;
    if (Navigator *navigator = Navigator::of(this))
        navigator->replaceNamed(Routes::dashboard, userId);
}

// open() returns at once, so the caller gets the dialog while it is still showing. It deletes
// itself when it closes, by either button's path, and the returned pointer must not be used after
// that.
QDialog *LoginFormCard::openForgotPasswordDialog()
{
    auto *field = new TextField(QStringLiteral("Email ou CPF"));
    field->setObjectName(QStringLiteral("resetCredential"));
    field->setValidator([](const QString &text) { return text.isEmpty() ? QStringLiteral("Campo obrigatório.") : QString(); });
    auto *cancel = AppAlertDialog::textButton(QStringLiteral("Cancelar"));
    auto *send = new QPushButton(QStringLiteral("Enviar"));
    send->setObjectName(QStringLiteral("send"));
    send->setCursor(Qt::PointingHandCursor);
    // Enter in the dialog presses this button.
    send->setDefault(true);
    auto *dialog = new AppAlertDialog(
        QStringLiteral("Redefinir Senha"),
        QStringLiteral("Insira seu email ou CPF para receber as instruções de redefinição de senha."), field,
        {cancel, send}, this);
    dialog->setObjectName(QStringLiteral("forgotPasswordDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(send, &QPushButton::clicked, this, [this, field, dialog] {
        // An empty field keeps the dialog open and sends nothing.
        if (!field->validate())
            return;
        // No guard: every press sends a request. The answer closes this
        // dialog if it is still open.
        m_controller->requestPasswordReset(field->text(), dialog);
    });
    dialog->open();
    return dialog;
}
