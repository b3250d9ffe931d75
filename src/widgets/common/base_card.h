#pragma once

#include <QFrame>

class QScrollArea;
class QVBoxLayout;

// The white rounded card (radius 16, a soft shadow, 24 px inside) that frames
// each column of the doctor and plan details.
//
//     auto *card = new BaseCard;
//     card->column()->addWidget(title);
//     card->column()->addWidget(list);
class BaseCard : public QFrame {
    Q_OBJECT
public:
    explicit BaseCard(QWidget *parent = nullptr);

    // The column the content goes into.
    QVBoxLayout *column() const { return m_column; }

    // For content that scrolls inside a card: a frameless, transparent area
    // scrolling `content` up and down only. It asks for the whole height of
    // its content at its width (its size hint), so a card as tall as its
    // content shows it whole, while a card of a given height scrolls it.
    static QScrollArea *scrollingInside(QWidget *content, const QString &objectName);

private:
    QVBoxLayout *m_column;
};
