/*
 * Takes a new password typed twice and sends it with the reset token given at construction.
 * submit() ignores presses while a request runs or after a success; otherwise runReset()
 * validates, marks the screen busy, waits for the service and shows the outcome in one shared
 * message label. A successful reply with a message swaps the fields for the login button, while a
 * refusal leaves the form ready for another try.
 */
#include "screens/reset_password_screen.h"

#include "widgets/common/route_names.h"
#include "widgets/theme/theme.h"
#include "widgets/common/navigator.h"
#include "services/auth_service.h"
#include "widgets/common/form_card.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/text_field.h"
#include "widgets/common/wrapped_label.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

ResetPasswordScreen::ResetPasswordScreen(QString token, QWidget *parent)
    : QWidget(parent), m_token(std::move(token)), m_password(new TextField(QStringLiteral("Nova Senha"))),
      m_confirmation(new TextField(QStringLiteral("Confirmar Nova Senha"))),
      m_submit(new LoadingButton(QStringLiteral("Redefinir Senha"))), m_message(new WrappedLabel),
      m_toLogin(new QPushButton(QStringLiteral("Ir para Login")))
{
    setObjectName(QStringLiteral("resetPasswordScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#resetPasswordScreen { background-color: #F5F5F5; }"));

    m_password->setObjectName(QStringLiteral("novaSenha"));
    m_password->setObscured(true);
    m_password->setValidator([](const QString &t) {
        if (t.isEmpty())
            return QStringLiteral("Campo obrigatório.");
        // Counts UTF-16 units, so five letters are refused and six pass.
        if (t.size() < 6)
            return QStringLiteral("A senha deve ter no mínimo 6 caracteres.");
        return QString();
    });
    m_confirmation->setObjectName(QStringLiteral("confirmarNovaSenha"));
    m_confirmation->setObscured(true);
    // Compares with the first field's text at the moment of checking. Two empty fields match here
    // and are refused by the first field's validator instead.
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
        // Without a navigator around the screen the press has no effect.
        if (Navigator *navigator = Navigator::of(this))
            navigator->replaceNamed(Routes::login);
    });

    auto *card = new FormCard(nullptr, 12, true, Qt::white);
    QVBoxLayout *content = card->contentLayout();
    auto *title = Theme::label(QStringLiteral("Criar Nova Senha"), 22, QFont::Bold, Theme::textPrimary);
    title->setAlignment(Qt::AlignCenter);
    content->addWidget(title);
    content->addSpacing(8);
    // These widgets were created without a parent; adding them to the card's layout gives them
    // one, which then owns them.
    content->addWidget(m_password);
    content->addWidget(m_confirmation);
    content->addWidget(m_submit);
    content->addWidget(m_message);
    content->addWidget(m_toLogin);

    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(24, 24, 24, 24);
    // The equal stretches above and below centre the card when there is room and shrink to nothing
    // when the content has to scroll.
    column->addStretch(1);
    column->addWidget(card, 0, Qt::AlignHCenter);
    column->addStretch(1);
    auto *area = new QScrollArea;
    area->setWidget(holder);
    // Lets the holder grow to the height of the viewport; without it the stretches would have no
    // space to share.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Theme::makeTransparent(area);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
}

QString ResetPasswordScreen::message() const { return m_message->text(); }

void ResetPasswordScreen::setMessage(const QString &text, const QColor &color)
{
    m_message->setText(text);
    Theme::setTextColor(m_message, color);
    // An empty text hides the label, so it takes no room in the card. runReset() uses this to
    // clear the previous outcome.
    m_message->setVisible(!text.isEmpty());
}

void ResetPasswordScreen::submit()
{
    if (m_busy || m_success)
        return;
    runReset();
}

// There is no way back to the form: m_success stays true and submit() then does nothing.
void ResetPasswordScreen::showSuccessState()
{
    m_password->hide();
    m_confirmation->hide();
    m_submit->hide();
    m_toLogin->show();
}

QCoro::Task<> ResetPasswordScreen::runReset()
{
    // Validation comes before the busy state, so a rejected entry leaves the button usable and the
    // earlier message in place.
    if (!TextField::validateAll({m_password, m_confirmation}))
        co_return;
    // Lets the code after the wait find out whether the screen still exists before it touches a
    // member.
    QPointer<ResetPasswordScreen> self(this);
    m_busy = true;
    m_submit->setBusy(true);
    setMessage(QString(), Theme::failure);

    const AuthService::Result result = co_await AuthService::resetPassword(m_token, m_password->text());
    if (!Navigator::isMounted(self))
        co_return;
    if (result.message) {
        setMessage(*result.message, result.success ? Theme::success : Theme::failure);
        // Set before m_busy is cleared below, so there is no moment after a success at which
        // submit() would send again.
        m_success = result.success;
        if (m_success)
            showSuccessState();
    } else {
        // Every reply is expected to carry a message.
        setMessage(QStringLiteral("Ocorreu um erro: a resposta do servidor não contém uma mensagem."),
                   Theme::failure);
    }
    m_busy = false;
    m_submit->setBusy(false);
}
