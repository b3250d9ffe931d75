/*
 * Shows a conversation as a scrolling column of bubbles above a question field, with a thin bar
 * that is visible while the controller waits. Enter and the send button both pass the field's text
 * to AssistantController::ask(). Nothing is drawn at that point: each message, from the user or
 * the assistant, comes back through messageAdded and becomes a bubble in append().
 */
#include "widgets/home/assistant_card.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/common/thin_progress_bar.h"
#include "widgets/theme/theme.h"
#include "widgets/common/glyph_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

AssistantCard::AssistantCard(std::chrono::milliseconds answerDelay, QWidget *parent)
    : BaseCard(parent), m_assistant(new AssistantController(answerDelay, this)), m_area(new QScrollArea), m_bubbles(nullptr),
      m_progress(new ThinProgressBar), m_field(new QLineEdit), m_send(new QToolButton)
{
    column()->setContentsMargins(20, 20, 20, 20);
    column()->addWidget(Theme::label(QStringLiteral("Assistente Virtual"), 18, QFont::DemiBold, Theme::darkGrey));
    column()->addSpacing(12);

    m_area->setObjectName(QStringLiteral("assistantConversation"));
    m_area->setWidgetResizable(true);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setStyleSheet(QStringLiteral("#assistantConversation { background: #F5F5F5; border-radius: 12px; }"));
    auto *inner = new QWidget;
    inner->setObjectName(QStringLiteral("assistantBubbles"));
    inner->setStyleSheet(QStringLiteral("#assistantBubbles { background: #F5F5F5; }"));
    // The layout needs its widget first, so the initialiser list leaves the pointer null. It must
    // be set before the loop at the end of the constructor calls append().
    m_bubbles = new QVBoxLayout(inner);
    m_bubbles->setContentsMargins(10, 10, 10, 10);
    m_bubbles->setSpacing(8);
    // This stretch stays the last item. It takes the spare height, so a short conversation sits at
    // the top, and append() counts on it being there.
    m_bubbles->addStretch(1);
    m_area->setWidget(inner);
    column()->addWidget(m_area, 1);
    m_progress->setObjectName(QStringLiteral("assistantWaiting"));
    m_progress->setVisible(false);
    column()->addWidget(m_progress);
    column()->addSpacing(10);

    auto *input = new QHBoxLayout;
    m_field->setObjectName(QStringLiteral("assistantQuestion"));
    m_field->setPlaceholderText(QStringLiteral("Digite sua pergunta..."));
    m_send->setObjectName(QStringLiteral("assistantSend"));
    m_send->setToolTip(QStringLiteral("Enviar"));
    IconFont::setIcon(m_send, Glyphs::send, Theme::brandRed, 24);
    m_send->setAutoRaise(true);
    m_send->setCursor(Qt::PointingHandCursor);
    input->addWidget(m_field, 1);
    input->addWidget(m_send);
    column()->addLayout(input);

    connect(m_field, &QLineEdit::returnPressed, this, [this] { m_assistant->ask(m_field->text()); });
    connect(m_send, &QToolButton::clicked, this, [this] { m_assistant->ask(m_field->text()); });
    connect(m_assistant, &AssistantController::waitingChanged, m_progress, &QWidget::setVisible);
    connect(m_assistant, &AssistantController::messageAdded, this, [this](const Message &message) {
        append(message);
        // The question was taken: the field is free for the next one.
        if (message.role == QStringLiteral("user"))
            m_field->clear();
    });
    // Messages the controller already holds were added before the connection above existed, so
    // they are drawn here by hand.
    for (const Message &message : m_assistant->messages())
        append(message);
}

// Turns one message into a row of its own. The role "user" gives a red bubble with white text on
// the right; any other role gives a white bubble on the left.
void AssistantCard::append(const Message &message)
{
    const bool mine = message.role == QStringLiteral("user");
    auto *bubble = Theme::plainLabel(message.message);
    bubble->setObjectName(QStringLiteral("assistantBubble"));
    bubble->setWordWrap(true);
    bubble->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bubble->setMaximumWidth(520);
    bubble->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 12px; padding: 8px 12px; }")
                              .arg(mine ? Theme::cssColor(Theme::brandRed) : QStringLiteral("white"),
                                   mine ? QStringLiteral("white") : QStringLiteral("#212121")));
    // The stretch goes on the side away from the speaker and pushes the bubble to the opposite
    // edge.
    auto *row = new QHBoxLayout;
    if (mine)
        row->addStretch(1);
    row->addWidget(bubble, 0);
    if (!mine)
        row->addStretch(1);
    // Inserts before the closing stretch. With only the stretch the count is 1 and the first row
    // gets index 0; the next finds a count of 2 and gets index 1, so messages stay in order.
    m_bubbles->insertLayout(m_bubbles->count() - 1, row);
}
