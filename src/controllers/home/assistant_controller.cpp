/*
 * Keeps the conversation as a growing list and handles each question as a coroutine: the question
 * is appended, the assistant is awaited, the answer is appended. Waiting is one flag and not a
 * count of open questions, and both append() and setWaiting() store the new state before they
 * signal it.
 */
#include "controllers/home/assistant_controller.h"

#include "controllers/load.h"

AssistantController::AssistantController(std::chrono::milliseconds answerDelay, QObject *parent)
    : QObject(parent), m_assistant(answerDelay)
{
    m_messages << Message{QStringLiteral("assistant"), QStringLiteral("Olá! Como posso ajudar hoje?")};
}

void AssistantController::ask(const QString &question)
{
    const QString trimmed = question.trimmed();
    if (trimmed.isEmpty())
        return;
    answer(trimmed);
}

QCoro::Task<> AssistantController::answer(QString question)
{
    setWaiting(true);
    // The question is copied into the list here because the next step moves it into the request.
    append({QStringLiteral("user"), question});

    auto asking = Load::run(this, m_assistant.ask(std::move(question)));
    const auto outcome = co_await std::move(asking);
    if (!outcome)
        co_return;   // the card is gone: the answer is dropped
    // The simulated assistant always answers.
    if (outcome->value)
        append({QStringLiteral("assistant"), *outcome->value});
    setWaiting(false);
}

void AssistantController::append(Message message)
{
    m_messages << message;
    Q_EMIT messageAdded(m_messages.constLast());
}

void AssistantController::setWaiting(bool waiting)
{
    if (waiting == m_waiting)
        return;
    m_waiting = waiting;
    Q_EMIT waitingChanged(waiting);
}
