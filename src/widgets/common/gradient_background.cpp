/*
 * Fills the widget with a two-colour gradient from corner to corner, computed from the current
 * size at each paint so it follows a resize.
 */
#include "widgets/common/gradient_background.h"

#include <QLinearGradient>
#include <QPainter>

GradientBackground::GradientBackground(QWidget *parent, QColor from, QColor to)
    : QWidget(parent), m_from(from), m_to(to)
{
}

void GradientBackground::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, m_from);
    gradient.setColorAt(1, m_to);
    p.fillRect(rect(), gradient);
}
