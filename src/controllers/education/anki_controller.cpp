/*
 * Steps through a loaded list of cards: the coroutine fills it and resets the position, and
 * nextCard() reshuffles that same list in place when it wraps.
 */
#include "controllers/education/anki_controller.h"

#include "services/education/anki_service.h"

#include <algorithm>
#include <memory>

namespace {

AnkiController::Random systemRandom()
{
    // The engine is shared so that copies of the returned function continue one sequence instead
    // of each repeating it.
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine] { return (*engine)(); };
}

// A random source as the standard shuffle wants it.
struct Engine {
    using result_type = std::mt19937::result_type;
    AnkiController::Random *random;
    static constexpr result_type min() { return std::mt19937::min(); }
    static constexpr result_type max() { return std::mt19937::max(); }
    result_type operator()() { return (*random)(); }
};

} // namespace

AnkiController::AnkiController(QObject *parent) : AnkiController(systemRandom(), parent) {}

AnkiController::AnkiController(Random random, QObject *parent) : QObject(parent), m_random(std::move(random)) {}

void AnkiController::load() { fetch(); }

QCoro::Task<> AnkiController::fetch()
{
    m_cards.begin();
    Q_EMIT changed();
    auto loading = m_cards.load(this, AnkiService::fetchAnkiCards());
    if (!co_await std::move(loading))
        co_return;
    m_index = 0;
    m_answerShown = false;
    Q_EMIT changed();
}

void AnkiController::showAnswer()
{
    if (!hasCards() || m_answerShown)
        return;
    m_answerShown = true;
    Q_EMIT changed();
}

void AnkiController::nextCard()
{
    if (!hasCards())
        return;
    m_answerShown = false;
    // With three cards, index 1 moves on to 2, and index 2 goes back to 0 after a shuffle. A
    // single card wraps every time.
    if (m_index + 1 < cards().size()) {
        ++m_index;
    } else {
        m_index = 0;
        Engine engine{&m_random};
        std::shuffle(m_cards.value().begin(), m_cards.value().end(), engine);
    }
    Q_EMIT changed();
}
