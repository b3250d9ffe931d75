#include "widgets/common/loading_button.h"

#include "widgets/common/progress_ring.h"

LoadingButton::LoadingButton(const QString &text, QWidget *parent, const QColor &ringColor)
    : QPushButton(text, parent), m_caption(text), m_ring(new ProgressRing(ringColor, 20, 2, this))
{
    m_ring->hide();
}

void LoadingButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    if (busy) {
        m_idleHint = QPushButton::sizeHint();
        // Disabled while focused, the button would hand the focus on to the
        // next widget, and a scroll area around scrolls to that one: the page
        // jumps. The focus waits instead and comes back when the button is free.
        m_focusParked = hasFocus();
        if (m_focusParked)
            clearFocus();
    }
    m_busy = busy;
    setEnabled(!busy);
    setText(busy ? QString() : m_caption);
    m_ring->setVisible(busy);
    if (!busy && m_focusParked) {
        m_focusParked = false;
        if (!window()->focusWidget())
            setFocus(Qt::OtherFocusReason);
    }
}

QSize LoadingButton::sizeHint() const
{
    // Keep the size of the caption while the ring stands in for it.
    const QSize hint = QPushButton::sizeHint();
    return m_busy ? hint.expandedTo(m_idleHint) : hint;
}

void LoadingButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    m_ring->move((width() - m_ring->width()) / 2, (height() - m_ring->height()) / 2);
}
