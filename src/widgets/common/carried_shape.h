#pragma once

#include <QBitmap>
#include <QObject>

class QPixmap;

// The picture carried under the pointer while dragging keeps the shape of
// its pixmap (rounded corners round) on a screen without a compositor too.
// There the toolkit cuts its carried window to the pixmap's opaque part
// before the window shows, which the window then loses: it shows its whole
// rectangle, the transparent corners filled. While a CarriedShape lives, a
// carried window that shows is cut again to the picture's shape.
//
//     drag->setPixmap(picture);
//     const CarriedShape shape(picture);
//     drag->exec(Qt::MoveAction);
class CarriedShape : public QObject {
public:
    explicit CarriedShape(const QPixmap &picture);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QBitmap m_mask;
    qreal m_ratio;
};
