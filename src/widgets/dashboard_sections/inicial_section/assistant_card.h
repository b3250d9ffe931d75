#pragma once

#include "services/assistant_service.h"
#include "widgets/common/base_card.h"

#include <QCoroTask>
#include <QList>
#include <QString>

class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class ThinProgressBar;

// "Assistente Virtual": a conversation with the simulated assistant. A
// question (blanks at both ends removed; a blank one is ignored and stays in
// the field) is appended at once and answered when the assistant replies.
// The field stays usable while answers are awaited, so several may be on
// their way; the first answer to arrive ends the waiting bar.
class AssistantCard : public BaseCard {
    Q_OBJECT
public:
    struct Message {
        QString role;      // "user" or "assistant"
        QString message;
        bool operator==(const Message &) const = default;
    };

    explicit AssistantCard(AssistantService assistant = AssistantService(), QWidget *parent = nullptr);

    const QList<Message> &messages() const { return m_messages; }
    bool isWaiting() const { return m_waiting; }
    QLineEdit *questionField() const { return m_field; }
    QToolButton *sendButton() const { return m_send; }

private:
    QCoro::Task<> askAssistant();
    void append(const Message &message);

    AssistantService m_assistant;
    QList<Message> m_messages;
    bool m_waiting = false;
    QScrollArea *m_area;
    QVBoxLayout *m_bubbles;
    ThinProgressBar *m_progress;
    QLineEdit *m_field;
    QToolButton *m_send;
};
