#pragma once

#include <QWidget>

class AnkiController;
class FlipCard;
class QLabel;
class QPushButton;
class LoadStateView;
class SectionState;

// "Repetição Espaçada": one study card at a time. Its category above it;
// the card (500 × 300) shows the question, "Mostrar Resposta" turns it to
// the answer, and the four ratings ("Errei", "Difícil", "Bom", "Fácil")
// all move on to the next card, front up. Pushed without a value; the
// cards load when it opens.
class AnkiScreen : public QWidget {
    Q_OBJECT
public:
    explicit AnkiScreen(QWidget *parent = nullptr);

    AnkiController *controller() const { return m_cards; }
    SectionState *state() const;
    FlipCard *card() const { return m_card; }
    QLabel *categoryLabel() const { return m_category; }
    QLabel *frontText() const { return m_frontText; }
    QLabel *backText() const { return m_backText; }
    QPushButton *showAnswerButton() const { return m_showAnswer; }
    // "Errei", "Difícil", "Bom", "Fácil".
    const QList<QPushButton *> &ratingButtons() const { return m_ratings; }

private:
    void redraw();

    AnkiController *m_cards;
    LoadStateView *m_body;
    QWidget *m_view;
    QLabel *m_category;
    FlipCard *m_card;
    QLabel *m_frontText;
    QLabel *m_backText;
    QPushButton *m_showAnswer;
    QWidget *m_ratingRow;
    QList<QPushButton *> m_ratings;
};
