#pragma once

#include <QEasingCurve>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

// What makes a carousel turn: a periodic signal. The carousel starts it
// when it is shown, stops it while it is pressed or hidden, and starts a new
// period when it is released. Tests give one that they fire themselves.
class CarouselTimer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts a new period of `ms` (a running one starts over).
    virtual void start(int ms) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

Q_SIGNALS:
    void timeout();
};

// A carousel of pages that turns by itself.
//
//     auto *carousel = new Carousel;              // or new Carousel(parent, timerOfMyOwn)
//     carousel->setPages({first, second, third});  // it owns them
//     connect(carousel, &Carousel::currentIndexChanged, dots, &Dots::setCurrent);
//
// One page fills the view, in the proportion 16:9 (as wide as the height
// allows, 5 px clear of the view's sides), starting at the first page; after
// the last one comes the first again. Every 4 s it turns to the next page,
// sliding over 800 ms on the fast-out-slow-in curve; pages moving in or out
// are drawn smaller (pageScale). Pressing anywhere on it stops the turning,
// releasing starts a new 4 s period; while a dialog is open over the
// carousel's window, the turns due are skipped.
//
// At rest the page is the live widget (it scrolls, it takes clicks); while
// turning, pictures of the pages are drawn.
class Carousel : public QWidget {
    Q_OBJECT
public:
    static constexpr int turnIntervalMs = 4000;
    static constexpr int turnDurationMs = 800;
    static constexpr int pageMargin = 5;

    // Without a timer, a QTimer-based one. The carousel owns the timer.
    explicit Carousel(QWidget *parent = nullptr, CarouselTimer *timer = nullptr);
    ~Carousel() override;

    // The pages, in order; the carousel owns them and starts at the first.
    void setPages(const QList<QWidget *> &pages);
    int count() const { return int(m_pages.size()); }
    QWidget *page(int index) const { return m_pages.value(index); }
    // The page shown (while turning, the one nearest the centre).
    int currentIndex() const { return m_currentIndex; }
    // Pages turned since the start; fractional while turning.
    qreal position() const { return m_position; }
    bool isTurning() const;
    bool isPressed() const { return m_pressed; }
    CarouselTimer *timer() const { return m_timer; }
    // Where a page at rest lies.
    QRect pageRect() const;

    // Turns to the next page (after the last, the first).
    void turn();
    // Whether the turn due now is skipped: pressed, hidden, or a dialog open
    // over the carousel's window.
    bool turnsPaused() const;

    // The size a page is drawn at, `distance` pages away from the centre:
    // easeOut(clamp(1 - 0.3 * distance, 0, 1)).
    static qreal pageScale(qreal distance);
    // Cubic Bézier (0, 0, 0.58, 1).
    static QEasingCurve easeOut();
    // Cubic Bézier (0.4, 0, 0.2, 1).
    static QEasingCurve fastOutSlowIn();

    QSize sizeHint() const override { return {640, 360}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width * 9 / 16; }

Q_SIGNALS:
    void currentIndexChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onTimeout();
    void setPosition(qreal position);
    void layoutPages();
    void showLivePage();
    int itemAt(qint64 slot) const;
    QPixmap pictureOf(int item);

    QList<QWidget *> m_pages;
    QList<QPixmap> m_pictures;   // taken when a turn starts
    CarouselTimer *m_timer;
    QVariantAnimation *m_animation;
    qreal m_position = 0;
    int m_currentIndex = 0;
    bool m_pressed = false;
    bool m_filtering = false;
};
