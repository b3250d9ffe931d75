#pragma once

#include "widgets/common/network_image_label.h"

#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>

class QTimer;

// A picture that the user pans and zooms, for the picture viewers.
//
//     auto *view = new ZoomablePictureView;
//     view->setAddress(address);           // "uploads/..." or "https://..." (NetworkImageLoader)
//     view->rotateClockwise();             // a quarter turn
//     connect(view, &ZoomablePictureView::scaleChanged, ...);
//
// At scale 1 the picture is centred and fitted to the view, shrunk or
// grown (a small picture opens as large as the view, not smaller than the
// thumbnail it was opened from). The wheel (or a pinch on a touch pad) zooms
// around the pointer between 0.5 and 4 times, "+", "-" and "0" zoom from the
// keyboard, a drag pans, a double click goes back to scale 1. A picture
// larger than the view cannot be dragged so far that an edge comes inside
// it; a smaller one stays centred on that axis. Quarter turns turn the
// picture clockwise about its centre.
//
// While the picture loads a ring turns; an address that cannot be loaded
// (or an empty one) shows a broken-picture sketch.
class ZoomablePictureView : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal minimumScale = 0.5;
    static constexpr qreal maximumScale = 4.0;

    enum class State { Empty, Loading, Loaded, Failed };

    explicit ZoomablePictureView(QWidget *parent = nullptr);

    // Loads the picture as NetworkImageLabel does; only the last address set
    // is ever shown.
    void setAddress(const QString &address);
    QString address() const { return m_address; }
    void setImage(const QImage &image);
    QImage image() const { return m_image; }
    State state() const { return m_state; }

    int quarterTurns() const { return m_quarterTurns; }
    void setQuarterTurns(int turns);
    void rotateClockwise() { setQuarterTurns(m_quarterTurns + 1); }

    qreal scale() const { return m_scale; }
    // Clamped to [0.5, 4]; the point `anchor` (view coordinates) keeps its
    // place on the picture. Without an anchor the view's centre is kept.
    void setScale(qreal scale);
    void setScale(qreal scale, QPointF anchor);
    // How far the picture's centre is moved from the view's centre.
    QPointF panOffset() const { return m_offset; }
    void panBy(QPointF delta);
    // Scale 1, centred.
    void resetView();

    // Where the picture lies in the view (its turned bounding box).
    QRectF pictureRect() const;

    QSize sizeHint() const override { return {640, 480}; }

Q_SIGNALS:
    void stateChanged(ZoomablePictureView::State state);
    void scaleChanged(qreal scale);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void setState(State state);
    void followSource(NetworkImageLabel::State state);
    // The picture's size once turned, in logical pixels.
    QSizeF turnedSize() const;
    // The factor that fits the turned picture to the view.
    qreal fitFactor() const;
    void clampOffset();

    QString m_address;
    NetworkImageLabel *m_source;
    QImage m_image;
    State m_state = State::Empty;
    int m_quarterTurns = 0;
    qreal m_scale = 1.0;
    QPointF m_offset;
    bool m_dragging = false;
    QPointF m_lastDragPos;
    QTimer *m_spin;
    int m_spinAngle = 0;
};
