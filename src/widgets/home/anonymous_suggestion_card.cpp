/*
 * Builds a card with a text field, an error line and a send button, and leaves the sending to a
 * SuggestionController it owns. A click hands the field's text to the controller, which answers
 * through signals: one redraws the error line and the button, one shows a snack bar and one
 * empties the field. The card keeps no copy of the sending state, so redraw() reads it afresh from
 * the controller.
 */
#include "widgets/home/anonymous_suggestion_card.h"

#include "controllers/home/suggestion_controller.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/snack_bar.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

AnonymousSuggestionCard::AnonymousSuggestionCard(QWidget *parent)
    : HomeCard(QStringLiteral("Caixa de Sugestões Anônimas"), parent), m_suggestions(new SuggestionController(this)),
      m_field(new QPlainTextEdit),
      m_error(Theme::label(QString(), 12, QFont::Normal, Theme::errorText)),
      m_send(new LoadingButton(QStringLiteral("Enviar")))
{
    setObjectName(QStringLiteral("anonymousSuggestionCard"));
    m_field->setObjectName(QStringLiteral("suggestionField"));
    m_field->setPlaceholderText(QStringLiteral("Deixe sua sugestão ou feedback aqui..."));
    m_field->setAccessibleName(m_field->placeholderText());
    m_field->setTabChangesFocus(true);
    m_field->setStyleSheet(QStringLiteral("QPlainTextEdit#suggestionField { background: %1; border: none; "
                                          "border-radius: 8px; padding: 8px; }")
                               .arg(Theme::fieldFill.name()));
    // Four text lines plus 28 px, of which the style's padding takes 16. With a line spacing of 17
    // that makes 4 * 17 + 28 = 96 px.
    m_field->setFixedHeight(4 * m_field->fontMetrics().lineSpacing() + 28);
    body()->addWidget(m_field);
    m_error->setObjectName(QStringLiteral("suggestionError"));
    m_error->hide();
    body()->addWidget(m_error);

    m_send->setObjectName(QStringLiteral("sendSuggestionButton"));
    m_send->setAutoDefault(false);
    m_send->setIcon(IconFont::icon(Glyphs::send, Qt::white, 18));
    m_send->setIconSize({18, 18});
    m_send->setBusyCaption(QStringLiteral("Enviando..."), 16);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_send);
    body()->addLayout(row);
    body()->addStretch(1);

    connect(m_send, &QPushButton::clicked, this, [this] { m_suggestions->submit(m_field->toPlainText()); });
    connect(m_suggestions, &SuggestionController::changed, this, &AnonymousSuggestionCard::redraw);
    connect(m_suggestions, &SuggestionController::feedback, this,
            [this](const Feedback &feedback) { SnackBar::show(this, feedback); });
    connect(m_suggestions, &SuggestionController::submitted, m_field, &QPlainTextEdit::clear);
}

// Asks isHidden() and not isVisible(): a label in a card that is not on screen yet counts as
// invisible even while it holds an error.
QString AnonymousSuggestionCard::validationText() const { return m_error->isHidden() ? QString() : m_error->text(); }

void AnonymousSuggestionCard::redraw()
{
    const QString validation = m_suggestions->validationText();
    m_error->setText(validation);
    m_error->setVisible(!validation.isEmpty());
    m_send->setBusy(m_suggestions->isSending());
}
