#pragma once

#include <QFrame>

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

private:
    QVBoxLayout *m_column;
};
