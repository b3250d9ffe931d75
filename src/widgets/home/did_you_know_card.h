#pragma once

#include "widgets/home/home_card.h"

#include <QDate>
#include <QStringList>

class QLabel;
class QPushButton;

// "Você Sabia?": one of six tips about the workplace, chosen by the day of
// the year when the card is made, and "Próxima Dica" to page through them.
// The history tip and the IT mailbox are installation values
// ([home] founding_tip and it_support_email) with built-in defaults.
class DidYouKnowCard : public HomeCard {
    Q_OBJECT
public:
    explicit DidYouKnowCard(QWidget *parent = nullptr);
    // The card as made on `today`.
    explicit DidYouKnowCard(QDate today, QWidget *parent = nullptr);

    static QStringList tips();
    // Whole days from 1 January of that year, modulo the number of tips.
    static int initialTipIndex(QDate today);

    int currentTipIndex() const { return m_index; }
    QString currentTip() const;
    QPushButton *nextButton() const { return m_next; }

public Q_SLOTS:
    void showNextTip();

private:
    void showTip();

    QStringList m_tips;
    int m_index;
    QLabel *m_tip;
    QPushButton *m_next;
};
