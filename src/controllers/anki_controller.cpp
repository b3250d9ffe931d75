/*
 * Runs a deck of cards: load fetches it and starts at the first card with the answer hidden,
 * showAnswer uncovers it, and nextCard moves on, reshuffling after the last. The random source can
 * be passed in, which makes the shuffles repeatable.
 */
#include "controllers/anki_controller.h"

#include "services/anki_service.h"

#include <algorithm>
#include <memory>

namespace {

AnkiController::Random systemRandom()
{
    // Shared, so that copies of the returned function continue one sequence instead of repeating
    // it.
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine] { return (*engine)(); };
}

// A random source as the standard shuffle wants it.
struct Engine {
    using result_type = std::mt19937::result_type;
    AnkiController::Random *random;
    // The shuffle scales its draws by these bounds, so a source passed in must cover the range of
    // mt19937.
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
    m_state = State::Loading;
    Q_EMIT changed();
    auto task = AnkiService::fetchAnkiCards();
    auto loading = Load::latest(this, m_loads, std::move(task));
    auto outcome = co_await std::move(loading);
    // No outcome means the reply is no longer wanted; the state is left alone.
    if (!outcome)
        co_return;
    if (outcome->failed()) {
        m_loadError = outcome->error;
        m_state = State::Failed;
    } else {
        m_cards = std::move(*outcome->value);
        // The old position might lie beyond the end of the new deck.
        m_index = 0;
        m_answerShown = false;
        m_state = State::Loaded;
    }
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
    if (m_index + 1 < m_cards.size()) {
        ++m_index;
    } else {
        // With three cards the index runs 0, 1, 2, 0, and the order changes only at that return to
        // 0, so a round shows each card once.
        m_index = 0;
        Engine engine{&m_random};
        std::shuffle(m_cards.begin(), m_cards.end(), engine);
    }
    Q_EMIT changed();
}
