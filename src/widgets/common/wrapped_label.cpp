#include "widgets/common/wrapped_label.h"

#include <QResizeEvent>

WrappedLabel::WrappedLabel(const QString &text, QWidget *parent) : HeightMemoLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

QSize WrappedLabel::minimumSizeHint() const
{
    // The lines at the present width; the layout asks again after a resize.
    return {HeightMemoLabel::minimumSizeHint().width(), heightForWidth(width())};
}

void WrappedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    if (event->size().width() != event->oldSize().width() && heightForWidth(width()) != height())
        updateGeometry();
}
