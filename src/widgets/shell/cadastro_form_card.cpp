/*
 * Builds the sign-up form and takes it from input to the closing of its screen. submit() runs the
 * field validators and hands the values to the controller, whose changed signal brings showState()
 * to show the message and the button's state. Once registration has succeeded, closeAfterDelay()
 * waits and then calls closeScreen(), the same way out that the login button takes. The fields
 * hold the input; the two masks give shape to the date and the CPF.
 */
#include "widgets/shell/cadastro_form_card.h"

#include "widgets/theme/theme.h"
#include "widgets/common/digit_mask.h"
#include "widgets/common/navigator.h"
#include "widgets/shell/form_card.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/text_field.h"
#include "widgets/common/wrapped_label.h"

#include <QCoroTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <chrono>

namespace {

// Validators here return the message to show, and an empty string when the text passes.
QString required(const QString &text, const QString &message) { return text.isEmpty() ? message : QString(); }

} // namespace

// The masks are built on line edits of m_birthDate and m_cpf, so the class must declare those two
// fields before the masks: initialisation follows the order of declaration, not of this list.
CadastroFormCard::CadastroFormCard(QWidget *parent)
    : QWidget(parent), m_controller(new RegistrationController(this)), m_name(new TextField(QStringLiteral("Nome Completo"))),
      m_birthDate(new TextField(QStringLiteral("Data de Nascimento"))), m_cpf(new TextField(QStringLiteral("CPF"))),
      m_email(new TextField(QStringLiteral("Seu email"))), m_password(new TextField(QStringLiteral("Senha"))),
      m_confirmation(new TextField(QStringLiteral("Confirmar Senha"))),
      m_birthDateMask(new DigitMask(QStringLiteral("##/##/####"), m_birthDate->lineEdit())),
      m_cpfMask(new DigitMask(QStringLiteral("###.###.###-##"), m_cpf->lineEdit())),
      m_submit(new LoadingButton(QStringLiteral("Cadastrar"))), m_message(new WrappedLabel), m_login(new QPushButton)
{
    m_name->setObjectName(QStringLiteral("nome"));
    m_name->setValidator([](const QString &t) { return required(t, QStringLiteral("Por favor, insira seu nome.")); });

    m_birthDate->setObjectName(QStringLiteral("dataNascimento"));
    m_birthDate->setHint(QStringLiteral("DD/MM/AAAA"));
    m_birthDate->setValidator([](const QString &t) {
        if (t.isEmpty())
            return QStringLiteral("Por favor, insira sua data de nascimento.");
        // Ten is the length of the filled mask, 8 digits and 2 slashes, so "01/02/199" with its
        // nine characters is turned back.
        if (t.size() != 10)
            return QStringLiteral("Data inválida. Preencha a data completa.");
        return QString();
    });

    m_cpf->setObjectName(QStringLiteral("cpf"));
    m_cpf->setValidator([this](const QString &t) {
        if (t.isEmpty())
            return QStringLiteral("Por favor, insira seu CPF.");
        // Counts the digits without the mask's dots and dash: a full CPF is 14 characters in the
        // field but 11 here.
        if (m_cpfMask->unmaskedText().size() < 11)
            return QStringLiteral("CPF inválido. Preencha todos os 11 dígitos.");
        return QString();
    });

    m_email->setObjectName(QStringLiteral("email"));
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_email->setValidator([](const QString &t) {
        if (t.isEmpty())
            return QStringLiteral("Por favor, insira seu email.");
        static const QRegularExpression pattern(QStringLiteral("\\S+@\\S+\\.\\S+"));
        if (!pattern.match(t).hasMatch())
            return QStringLiteral("Por favor, insira um email válido.");
        return QString();
    });

    m_password->setObjectName(QStringLiteral("senha"));
    m_password->setObscured(true);
    m_password->setValidator([](const QString &t) {
        if (t.isEmpty())
            return QStringLiteral("Por favor, insira uma senha.");
        if (t.size() < 6)
            return QStringLiteral("A senha deve ter no mínimo 6 caracteres.");
        return QString();
    });

    m_confirmation->setObjectName(QStringLiteral("confirmarSenha"));
    m_confirmation->setObscured(true);
    // Reads the password at the time of the check, so a password changed later is still compared.
    // Two empty fields pass here, but the password's own validator stops them.
    m_confirmation->setValidator([this](const QString &t) {
        return t != m_password->text() ? QStringLiteral("As senhas não coincidem.") : QString();
    });

    m_submit->setObjectName(QStringLiteral("cadastrar"));
    m_submit->setCursor(Qt::PointingHandCursor);
    m_submit->setMinimumHeight(48);
    connect(m_submit, &QPushButton::clicked, this, &CadastroFormCard::submit);

    m_message->setObjectName(QStringLiteral("message"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Theme::setTextStyle(m_message, 12);
    // Hidden until showState() has a text for it, so the empty label takes no room under the
    // button.
    m_message->hide();

    m_login->setText(QStringLiteral("Faça Login"));
    m_login->setObjectName(QStringLiteral("fazerLogin"));
    m_login->setProperty("variant", QStringLiteral("text"));
    m_login->setProperty("emphasis", QStringLiteral("bold"));
    m_login->setCursor(Qt::PointingHandCursor);
    connect(m_login, &QPushButton::clicked, this, &CadastroFormCard::closeScreen);

    auto *card = new FormCard;
    QVBoxLayout *content = card->contentLayout();
    auto *title = Theme::label(QStringLiteral("Criar Conta"), 24, QFont::Black, Theme::darkGrey);
    title->setAlignment(Qt::AlignCenter);
    auto *subtitle =
        Theme::label(QStringLiteral("Preencha os dados para se cadastrar"), 14, QFont::Normal, Theme::greyDark);
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setWordWrap(true);
    auto *heading = new QVBoxLayout;
    heading->setSpacing(4);
    heading->addWidget(title);
    heading->addWidget(subtitle);
    content->addLayout(heading);
    content->addSpacing(8);
    for (TextField *field : {m_name, m_birthDate, m_cpf, m_email, m_password, m_confirmation})
        content->addWidget(field);
    content->addSpacing(8);
    content->addWidget(m_submit);
    content->addWidget(m_message);
    auto *back = new QHBoxLayout;
    back->setSpacing(0);
    back->addStretch(1);
    back->addWidget(Theme::label(QStringLiteral("Já tem uma conta?"), 14, QFont::Normal, Theme::greyDark));
    back->addWidget(m_login);
    back->addStretch(1);
    content->addLayout(back);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card, 0, Qt::AlignHCenter);

    connect(m_controller, &RegistrationController::changed, this, &CadastroFormCard::showState);
}

QString CadastroFormCard::message() const { return m_message->text(); }

void CadastroFormCard::submit()
{
    // The second condition covers the delay before the screen closes, when the controller is no
    // longer busy but another call would register the same person again.
    if (m_controller->isBusy() || m_controller->isRegistered())
        return;
    if (!TextField::validateAll({m_name, m_birthDate, m_cpf, m_email, m_password, m_confirmation}))
        return;
    // The order differs from the form's: CPF comes before the birth date, and as both are strings
    // the compiler would not notice a swap. The CPF goes without its punctuation, the date with
    // its slashes.
    m_controller->registerUser(m_name->text(), m_cpfMask->unmaskedText(), m_birthDate->text(), m_email->text(),
                               m_password->text());
}

// Reads the whole state from the controller at each change and keeps none of its own. Disabling
// the button comes after setBusy(), so that it has the last word on the button once registered.
void CadastroFormCard::showState()
{
    const Feedback &message = m_controller->message();
    m_message->setText(message.text);
    switch (message.kind) {
    case Feedback::Success:
        Theme::setTextColor(m_message, Theme::success);
        break;
    case Feedback::Error:
        Theme::setTextColor(m_message, Theme::failure);
        break;
    default:   // "Cadastrando..."
        Theme::setTextColor(m_message, Theme::brandRed);
        break;
    }
    m_message->setVisible(!message.text.isEmpty());
    m_submit->setBusy(m_controller->isBusy());
    if (m_controller->isRegistered()) {
        // The screen closes shortly; "Cadastrar" stays disabled until then.
        m_submit->setEnabled(false);
        // Not awaited: the coroutine runs up to its sleep and returns here, and the event loop
        // resumes it later.
        closeAfterDelay();
    }
}

// Climbs from the form until the parent is the navigator. Without a navigator the climb ends at
// the top-level window, and if the navigator is not among the parents it ends at null.
void CadastroFormCard::closeScreen()
{
    QWidget *screen = this;
    Navigator *navigator = Navigator::of(this);
    // The screen is the navigator's direct child that holds this form.
    while (screen && screen->parentWidget() != navigator)
        screen = screen->parentWidget();
    // Both are needed: without a navigator, screen is the top-level window and must not be
    // removed.
    if (navigator && screen)
        navigator->remove(screen);
}

QCoro::Task<> CadastroFormCard::closeAfterDelay()
{
    // The form can be destroyed during the sleep, for example after a press on "Faça Login". The
    // QPointer then turns null, whereas this would dangle.
    QPointer<CadastroFormCard> self(this);
    co_await QCoro::sleepFor(std::chrono::milliseconds(closeDelayMs));
    // Must come before any use of a member, as nothing above guarantees that the form still exists
    // after the wait.
    if (!Navigator::isMounted(self))
        co_return;
    closeScreen();
}
