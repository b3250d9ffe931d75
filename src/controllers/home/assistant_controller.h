#pragma once

#include "services/home/assistant_service.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>

// The conversation with the home tab's assistant. It opens with the
// assistant's greeting. ask(question) takes the question without blanks at
// both ends (a blank one is ignored), appends it at once and the answer when
// the assistant replies; several questions may be on their way, and the
// first answer to arrive ends the waiting. An answer that arrives after the
// controller is gone is dropped.
class AssistantController : public QObject {
    Q_OBJECT
public:
    struct Message {
        QString role;      // "user" or "assistant"
        QString message;
        bool operator==(const Message &) const = default;
    };
    static constexpr std::chrono::milliseconds defaultDelay = AssistantService::defaultDelay;

    // `answerDelay`: the assistant's pause before each answer (tests shorten it).
    explicit AssistantController(std::chrono::milliseconds answerDelay = defaultDelay, QObject *parent = nullptr);

    const QList<Message> &messages() const { return m_messages; }
    bool isWaiting() const { return m_waiting; }

    void ask(const QString &question);

Q_SIGNALS:
    // A message joined the conversation (the last of messages()).
    void messageAdded(const AssistantController::Message &message);
    void waitingChanged(bool waiting);

private:
    QCoro::Task<> answer(QString question);
    void append(Message message);
    void setWaiting(bool waiting);

    AssistantService m_assistant;
    QList<Message> m_messages;
    bool m_waiting = false;
};
