#include "widgets/common/loading_button.h"

#include "widgets/common/keep_place.h"
#include "widgets/common/progress_ring.h"

#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>

LoadingButton::LoadingButton(const QString &text, QWidget *parent, const QColor &ringColor)
    : QPushButton(text, parent), m_caption(text), m_ring(new ProgressRing(ringColor, 20, 2, this)),
      m_ringColor(ringColor)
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
        // Also while another window is active (the question that asked for
        // the work has just closed and its window has not given the keyboard
        // back yet): the button is still its own window's focus.
        m_parkedOn = nullptr;
        if (KeepPlace::parkFocus(this, parentWidget()))
            m_parkedOn = window()->focusWidget();
    }
    m_busy = busy;
    setEnabled(!busy);
    if (!m_busyCaption.isEmpty()) {
        if (busy) {
            // A clear icon of the ring's size keeps the room the ring is drawn in.
            m_idleIcon = icon();
            m_idleIconSize = iconSize();
            QPixmap room(m_ring->size());
            room.fill(Qt::transparent);
            setIconSize(m_ring->size());
            setIcon(QIcon(room));
        } else {
            setIcon(m_idleIcon);
            setIconSize(m_idleIconSize);
        }
    }
    setText(busy ? m_busyCaption : m_caption);
    placeRing();
    m_ring->setVisible(busy);
    if (!busy && m_parkedOn) {
        // Back, unless the user has put the focus elsewhere meanwhile.
        const QWidget *now = window()->focusWidget();
        if (!now || now == m_parkedOn)
            setFocus(Qt::OtherFocusReason);
        m_parkedOn = nullptr;
    }
}

QSize LoadingButton::sizeHint() const
{
    // Keep the size of the caption while the ring stands in for it.
    const QSize hint = QPushButton::sizeHint();
    return m_busy ? hint.expandedTo(m_idleHint) : hint;
}

void LoadingButton::setBusyCaption(const QString &caption, int ringDiameter)
{
    m_busyCaption = caption;
    const bool shown = m_ring->isVisible();
    delete m_ring;
    m_ring = new ProgressRing(m_ringColor, ringDiameter, 2, this);
    m_ring->setVisible(shown);
    placeRing();
}

void LoadingButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    placeRing();
}

void LoadingButton::placeRing()
{
    const int y = (height() - m_ring->height()) / 2;
    if (m_busyCaption.isEmpty() || !m_busy) {
        m_ring->move((width() - m_ring->width()) / 2, y);
        return;
    }
    // Where the button draws its icon: the icon and the caption are centred
    // together in the contents, 4 px apart.
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const int span = m_ring->width() + 4 + fontMetrics().horizontalAdvance(text());
    m_ring->move(contents.center().x() - span / 2, y);
}

LoadingButton *LoadingButton::submit(const QString &text, const QString &objectName)
{
    auto *button = new LoadingButton(text);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: #E30613; color: white; }"
                                         "QPushButton:disabled { background-color: #F08389; color: white; }"));
    return button;
}
