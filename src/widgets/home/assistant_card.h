#pragma once

#include "controllers/home/assistant_controller.h"
#include "widgets/common/base_card.h"

#include <QList>
#include <QString>

#include <chrono>

class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class ThinProgressBar;

// "Assistente Virtual": a conversation with the simulated assistant. A
// question (blanks at both ends removed; a blank one is ignored and stays in
// the field) is appended at once and answered when the assistant replies.
// The field stays usable while answers are awaited, so several may be on
// their way; the first answer to arrive ends the waiting bar. The
// conversation is AssistantController's.
class AssistantCard : public BaseCard {
    Q_OBJECT
public:
    using Message = AssistantController::Message;

    // `answerDelay`: the assistant's pause before each answer (tests shorten it).
    explicit AssistantCard(std::chrono::milliseconds answerDelay = AssistantController::defaultDelay,
                           QWidget *parent = nullptr);

    const QList<Message> &messages() const { return m_assistant->messages(); }
    bool isWaiting() const { return m_assistant->isWaiting(); }
    QLineEdit *questionField() const { return m_field; }
    QToolButton *sendButton() const { return m_send; }

private:
    void append(const Message &message);

    AssistantController *m_assistant;
    QScrollArea *m_area;
    QVBoxLayout *m_bubbles;
    ThinProgressBar *m_progress;
    QLineEdit *m_field;
    QToolButton *m_send;
};
