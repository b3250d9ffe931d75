/*
 * Shows a text field with a send button and submits the text through the suggestion service. A
 * click starts the submitSuggestion coroutine, which validates, locks the button, awaits the
 * service and reports the outcome in a snack bar. m_sending spans the wait, so only one submission
 * runs at a time.
 */
#include "widgets/dashboard_sections/inicial_section/anonymous_suggestion_card.h"

#include "widgets/theme/theme.h"
#include "platform/icon_font.h"
#include "widgets/common/snack_bar.h"
#include "services/errors.h"
#include "widgets/common/loading_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QString kRequired = QStringLiteral("Por favor, digite sua sugestão.");

} // namespace

AnonymousSuggestionCard::AnonymousSuggestionCard(QWidget *parent)
    : HomeCard(QStringLiteral("Caixa de Sugestões Anônimas"), parent), m_field(new QPlainTextEdit),
      m_error(Theme::label(QString(), 12, QFont::Normal, Theme::errorText)),
      m_send(new LoadingButton(QStringLiteral("Enviar")))
{
    setObjectName(QStringLiteral("anonymousSuggestionCard"));
    m_field->setObjectName(QStringLiteral("suggestionField"));
    m_field->setPlaceholderText(QStringLiteral("Deixe sua sugestão ou feedback aqui..."));
    m_field->setAccessibleName(m_field->placeholderText());
    // Tab moves on to the next control instead of typing a tab character.
    m_field->setTabChangesFocus(true);
    m_field->setStyleSheet(QStringLiteral("QPlainTextEdit#suggestionField { background: %1; border: none; "
                                          "border-radius: 8px; padding: 8px; }")
                               .arg(Theme::fieldFill.name()));
    // Room for four lines plus 28 pixels, of which the style's padding takes 16. With a line
    // spacing of 16 the field is 92 high.
    m_field->setFixedHeight(4 * m_field->fontMetrics().lineSpacing() + 28);
    body()->addWidget(m_field);
    m_error->setObjectName(QStringLiteral("suggestionError"));
    m_error->hide();
    body()->addWidget(m_error);

    m_send->setObjectName(QStringLiteral("sendSuggestionButton"));
    m_send->setAutoDefault(false);
    m_send->setIcon(IconFont::icon(IconFont::Glyph{IconFont::Style::MaterialOutlined, 0xE163}, Qt::white, 18));
    m_send->setIconSize({18, 18});
    m_send->setBusyCaption(QStringLiteral("Enviando..."), 16);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_send);
    body()->addLayout(row);
    body()->addStretch(1);

    connect(m_send, &QPushButton::clicked, this, [this] { submitSuggestion(); });
}

// The label keeps its old text when hidden, so visibility decides. isHidden() looks at the label's
// own state, which makes the answer right even while the card is off screen.
QString AnonymousSuggestionCard::validationText() const { return m_error->isHidden() ? QString() : m_error->text(); }

QCoro::Task<> AnonymousSuggestionCard::submitSuggestion()
{
    if (m_sending)
        co_return;
    const QString text = m_field->toPlainText();
    // Trimming serves only this test; the text goes out with its outer blanks.
    if (text.trimmed().isEmpty()) {
        m_error->setText(kRequired);
        m_error->show();
        co_return;
    }
    m_error->hide();
    m_sending = true;
    m_send->setBusy(true);
    // The card may be destroyed during the wait, so this pointer must be checked before any member
    // is touched afterwards.
    QPointer<AnonymousSuggestionCard> self(this);
    QString failure;
    bool failed = false;
    try {
        co_await m_service.submitAnonymousSuggestion(text);
    } catch (const std::exception &e) {
        // Only locals are written here, because whether the card still exists is checked later.
        failed = true;
        failure = errorText(e);
    }
    if (!self)
        co_return;
    // Reset on success and failure alike, or no further suggestion could be sent.
    m_sending = false;
    m_send->setBusy(false);
    if (failed) {
        SnackBar::show(this, QStringLiteral("Erro ao enviar sugestão: ") + failure, SnackBar::Kind::Error);
        co_return;
    }
    SnackBar::show(this, QStringLiteral("Sugestão enviada com sucesso! Agradecemos sua contribuição."),
                   SnackBar::Kind::Success);
    m_field->clear();
}
