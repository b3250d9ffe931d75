#pragma once

#include <QPoint>
#include <QRect>
#include <QPointer>
#include <QWidget>

#include <functional>

class HeadsetControlContent;
class HeadsetTimerProvider;
class QToolButton;
class TopLayer;

// The headset timer in a small card that floats above every screen, in the
// window's top layer: a dark header "Controle de Fone" with a grip, "Tela
// Completa" (closes the card, then opens the timer's screen) and "Fechar",
// over the timer's panel. The whole card is dragged: a copy follows the
// pointer while the card waits faded in place, and on release the card
// moves where the copy was let go, also partly outside the window. The
// keyboard moves it too (KeyboardMove): Ctrl with an arrow, while the focus
// is in the card, or the moves of the menu its menu key opens, a step of
// `keyStep` pixels, within the window (a card a drag left partly outside
// comes back in, never further out). It shows no side prompt.
//
// A window holds at most one; the functions below show, hide and toggle it
// in the window's top layer, which keeps it above the screens and across
// sign-outs. Each new card starts at (50, 100).
//
//     FloatingHeadsetControl::toggleIn(TopLayer::of(this), timer);
class FloatingHeadsetControl : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardWidth = 380;
    // Room around the card for its shadow: the widget is this much larger
    // than the card on every side.
    static constexpr int shadowMargin = 12;
    static constexpr QPoint startPosition{50, 100};
    static constexpr int keyStep = 24;
    static inline const QString layerName = QStringLiteral("floatingHeadsetControl");

    // `onClose` is what "Fechar" and "Tela Completa" run to take the card away.
    FloatingHeadsetControl(HeadsetTimerProvider *timer, std::function<void()> onClose, QWidget *parent = nullptr);

    // The window's card in `layer`, or nullptr.
    static FloatingHeadsetControl *current(const TopLayer *layer);
    // Puts a new card at (50, 100) unless one is shown.
    static void showIn(TopLayer *layer, HeadsetTimerProvider *timer);
    static void hideIn(TopLayer *layer);
    // Shows the card when none is shown, else takes it away.
    static void toggleIn(TopLayer *layer, HeadsetTimerProvider *timer);

    HeadsetControlContent *content() const { return m_content; }
    QToolButton *fullScreenButton() const { return m_fullScreen; }
    QToolButton *closeButton() const { return m_close; }
    bool isDragged() const { return m_dragged; }
    // The card's top-left corner in the window, and the card itself.
    QPoint cardPosition() const;
    void moveCard(QPoint windowPos);
    QRect cardRect() const;
    // The picture that follows the pointer: the card raised on a clear ground.
    QPixmap dragPicture() const;
    // Fades the card in place while its copy travels, or shows it whole again.
    void setDragged(bool dragged);
    // Where a copy grabbed at `grab` (in the card) was let go, in global
    // coordinates: the card's top-left corner goes there.
    void dropAt(QPoint globalRelease, QPoint grab);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void startDrag(QPoint grab);
    // Where a keyboard step in direction (dx, dy) puts the widget.
    QPoint stepTarget(QPoint direction) const;

    std::function<void()> m_onClose;
    HeadsetControlContent *m_content;
    QToolButton *m_fullScreen;
    QToolButton *m_close;
    QPoint m_pressPos;
    bool m_pressed = false;
    bool m_dragged = false;
    bool m_flat = false;   // painting the travelling copy
};
