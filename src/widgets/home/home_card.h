#pragma once

#include <QFrame>
#include <QPushButton>

class QLabel;
class QVBoxLayout;

// The frame of the home tab's cards: a white card with corners of radius 8
// and a light shadow, 16 px inside, the title (18 px, semi-bold, dark grey),
// 12 px, then the body, which takes the rest of the card's height.
//
//     auto *card = new HomeCard(QStringLiteral("Você Sabia?"));
//     card->body()->addWidget(list, 1);
class HomeCard : public QFrame {
    Q_OBJECT
public:
    explicit HomeCard(const QString &title, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    // Below the title; empty at first.
    QVBoxLayout *body() const { return m_body; }
    // The row that holds the title, for something placed beside it.
    class QHBoxLayout *header() const { return m_header; }

    // A list that scrolls inside the card: `list` (12 px between entries)
    // in BaseCard::scrollingInside's area, which asks for the whole list.
    static class QScrollArea *scrollingList(QVBoxLayout *list);

private:
    QLabel *m_title;
    QHBoxLayout *m_header;
    QVBoxLayout *m_body;
};

// A tappable block of a card: a flat button that holds a layout of its own
// (icon, texts, ...) and is as tall as that layout needs.
class CardButton : public QPushButton {
    Q_OBJECT
public:
    explicit CardButton(QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
};
