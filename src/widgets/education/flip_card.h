#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QStackedLayout;
class QVariantAnimation;

// A card with two faces that turns about its vertical axis, in 500 ms, when
// its owner says so; a press on it turns nothing. While it turns, pictures
// of the faces are drawn in perspective; at rest the face up is the live
// widget.
//
//     auto *card = new FlipCard(front, back);
//     card->turnToBack();     // "Mostrar Resposta"
//     card->turnToFront();
class FlipCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int durationMs = 500;

    FlipCard(QWidget *front, QWidget *back, QWidget *parent = nullptr);

    bool isFrontUp() const { return m_frontUp; }
    bool isTurning() const;
    QWidget *front() const { return m_front; }
    QWidget *back() const { return m_back; }

    void turnToBack();
    void turnToFront();

Q_SIGNALS:
    // The turn has ended, the face now up shown live.
    void turned();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void turn(bool toFront);

    QWidget *m_front;
    QWidget *m_back;
    QStackedLayout *m_faces;
    QVariantAnimation *m_turn;
    bool m_frontUp = true;
    QPixmap m_leaving;    // the face going down, while turning
    QPixmap m_arriving;   // the face coming up
    qreal m_angle = 0;    // 0 to 180 through the turn
};
