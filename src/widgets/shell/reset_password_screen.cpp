/*
 * Shows a form for a new password and sends it through the controller, which holds the token.
 * Control runs in a circle: submit() checks the state and the fields and calls the controller, and
 * each changed signal makes showState() draw text, colour, visibility and the busy button from the
 * controller anew. The screen keeps no state of its own. Success goes one way: the form is hidden
 * and not shown again.
 */
#include "widgets/shell/reset_password_screen.h"

#include "widgets/common/route_names.h"
#include "widgets/theme/theme.h"
#include "widgets/common/navigator.h"
#include "widgets/shell/form_card.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/text_field.h"
#include "widgets/common/wrapped_label.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// The widgets are created without a parent and get one when the layouts below take them in.
ResetPasswordScreen::ResetPasswordScreen(QString token, QWidget *parent)
    : QWidget(parent), m_controller(new ResetPasswordController(std::move(token), this)), m_password(new TextField(QStringLiteral("Nova Senha"))),
      m_confirmation(new TextField(QStringLiteral("Confirmar Nova Senha"))),
      m_submit(new LoadingButton(QStringLiteral("Redefinir Senha"))), m_message(new WrappedLabel),
      m_toLogin(new QPushButton(QStringLiteral("Ir para Login")))
{
    setObjectName(QStringLiteral("resetPasswordScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#resetPasswordScreen { background-color: #F5F5F5; }"));

    m_password->setObjectName(QStringLiteral("novaSenha"));
    m_password->setObscured(true);
    // An empty result means valid. The empty case comes first to get its own text; five characters
    // are refused and six pass.
    m_password->setValidator([](const QString &t) {
        if (t.isEmpty())
            return QStringLiteral("Campo obrigatório.");
        if (t.size() < 6)
            return QStringLiteral("A senha deve ter no mínimo 6 caracteres.");
        return QString();
    });
    m_confirmation->setObjectName(QStringLiteral("confirmarNovaSenha"));
    m_confirmation->setObscured(true);
    // Compares with the other field as it is at the time of the check. Two empty fields match
    // here, so the error then appears under the first one only.
    m_confirmation->setValidator([this](const QString &t) {
        return t != m_password->text() ? QStringLiteral("As senhas não coincidem.") : QString();
    });

    m_submit->setObjectName(QStringLiteral("redefinir"));
    m_submit->setCursor(Qt::PointingHandCursor);
    m_submit->setMinimumHeight(48);
    connect(m_submit, &QPushButton::clicked, this, &ResetPasswordScreen::submit);

    m_message->setObjectName(QStringLiteral("message"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Theme::setTextStyle(m_message, 14);
    m_message->hide();

    m_toLogin->setObjectName(QStringLiteral("irParaLogin"));
    m_toLogin->setCursor(Qt::PointingHandCursor);
    m_toLogin->setMinimumHeight(48);
    m_toLogin->hide();
    connect(m_toLogin, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->replaceNamed(Routes::login);
    });

    auto *card = new FormCard(nullptr, 12, true, Qt::white);
    QVBoxLayout *content = card->contentLayout();
    auto *title = Theme::label(QStringLiteral("Criar Nova Senha"), 22, QFont::Bold, Theme::textPrimary);
    title->setAlignment(Qt::AlignCenter);
    content->addWidget(title);
    content->addSpacing(8);
    content->addWidget(m_password);
    content->addWidget(m_confirmation);
    content->addWidget(m_submit);
    content->addWidget(m_message);
    content->addWidget(m_toLogin);

    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(24, 24, 24, 24);
    // Equal stretches above and below keep the card in the middle while there is room; in a lower
    // window the holder scrolls.
    column->addStretch(1);
    column->addWidget(card, 0, Qt::AlignHCenter);
    column->addStretch(1);
    auto *area = Theme::scroller(holder);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);

    // No first call of showState() is needed, since the message and the login button were hidden
    // above.
    connect(m_controller, &ResetPasswordController::changed, this, &ResetPasswordScreen::showState);
}

QString ResetPasswordScreen::message() const { return m_message->text(); }

void ResetPasswordScreen::submit()
{
    // Neither a click during a request nor a call after success sends the token again.
    if (m_controller->isBusy() || m_controller->succeeded())
        return;
    if (!TextField::validateAll({m_password, m_confirmation}))
        return;
    // The confirmation is only compared on this side and is not sent.
    m_controller->resetPassword(m_password->text());
}

void ResetPasswordScreen::showState()
{
    const Feedback &message = m_controller->message();
    m_message->setText(message.text);
    // Any kind other than success gets the failure colour.
    Theme::setTextColor(m_message, message.kind == Feedback::Success ? Theme::success : Theme::failure);
    m_message->setVisible(!message.text.isEmpty());
    // There is no way back from here. After a failure the form stays as it is and can be sent
    // again.
    if (m_controller->succeeded()) {
        m_password->hide();
        m_confirmation->hide();
        m_submit->hide();
        m_toLogin->show();
    }
    m_submit->setBusy(m_controller->isBusy());
}
