#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "models/education/anki_model.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <random>

// The flash cards' study round: the cards as the backend gives them, the
// card shown and whether its answer is shown. A rating only moves on:
// after the last card the round starts again from the first, in a new
// shuffled order. Nothing is stored or sent.
//
//     auto *cards = new AnkiController(this);
//     connect(cards, &AnkiController::changed, this, &Screen::redraw);
//     cards->load();
//     cards->showAnswer();   // "Mostrar Resposta"
//     cards->nextCard();     // any of the four ratings
class AnkiController : public QObject {
    Q_OBJECT
public:
    using State = Load::State;
    // The source of the shuffles' randomness (tests give a seeded one).
    using Random = std::function<std::mt19937::result_type()>;

    explicit AnkiController(QObject *parent = nullptr);
    AnkiController(Random random, QObject *parent);

    State state() const { return m_cards.state(); }
    // The text form of the failed load's error.
    const QString &error() const { return m_cards.error(); }
    const QList<AnkiCard> &cards() const { return m_cards.value(); }
    int index() const { return m_index; }
    // The card shown; only while loaded with at least one card.
    const AnkiCard &current() const { return cards().at(m_index); }
    bool hasCards() const { return m_cards.isLoaded() && !cards().isEmpty(); }
    bool isAnswerShown() const { return m_answerShown; }

    void load();
    void showAnswer();
    // The next card, front up; after the last, the first of a new shuffle.
    void nextCard();

Q_SIGNALS:
    void changed();
    // Not emitted today: a failed load is a state the screen shows in its body.
    void feedback(const Feedback &message);

private:
    QCoro::Task<> fetch();

    Random m_random;
    Loadable<QList<AnkiCard>> m_cards;
    int m_index = 0;
    bool m_answerShown = false;
};
