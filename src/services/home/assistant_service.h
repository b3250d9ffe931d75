#pragma once

#include <QCoroTask>
#include <QString>

#include <chrono>

// The home tab's assistant, simulated: it answers every question with a
// fixed text that quotes it, after a pause. It sends no request, keeps no
// state and never fails.
//
//     const QString answer = co_await AssistantService().ask(question);
class AssistantService {
public:
    static constexpr std::chrono::milliseconds defaultDelay{2000};

    // `delay`: the pause before each answer (tests shorten it).
    explicit AssistantService(std::chrono::milliseconds delay = defaultDelay) : m_delay(delay) {}

    QCoro::Task<QString> ask(QString question) const;

private:
    std::chrono::milliseconds m_delay;
};
