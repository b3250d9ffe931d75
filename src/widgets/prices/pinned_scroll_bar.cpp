/*
 * Mirrors a view's own horizontal bar, which is switched off but still holds the range and value,
 * in a second bar laid over the view. Range and value are copied from the view's bar, and a drag
 * here is sent back to it. watchPage() finds the page that scrolls around the view and the widgets
 * whose moves matter; their events and the page's scrolling lead to place(), which works out where
 * the bar goes.
 */
#include "widgets/prices/pinned_scroll_bar.h"

#include <QAbstractScrollArea>
#include <QEvent>

// The view's parent becomes the bar's parent, so the view's geometry can be used for the bar
// unconverted. A view without a parent yet is followed later, at its ParentChange event.
PinnedScrollBar::PinnedScrollBar(QAbstractScrollArea *view)
    : QScrollBar(Qt::Horizontal, view->parentWidget()), m_view(view)
{
    setObjectName(QStringLiteral("pinnedScrollBar"));
    // Over rows that lie under it, the bar needs a ground of its own.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QScrollBar#pinnedScrollBar { background: rgba(255,255,255,230); }"));
    hide();
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScrollBar *own = view->horizontalScrollBar();
    const auto follow = [this, own] {
        const QSignalBlocker quiet(this);
        setRange(own->minimum(), own->maximum());
        setPageStep(own->pageStep());
        setSingleStep(own->singleStep());
        setValue(own->value());
        const bool needed = isNeeded();
        if (needed != m_needed) {
            m_needed = needed;
            Q_EMIT neededChanged(needed);
        }
        place();
    };
    connect(own, &QScrollBar::rangeChanged, this, follow);
    connect(own, &QScrollBar::valueChanged, this, [this](int value) {
        // While this bar drives the view, the view's answer is dropped. A change that starts in
        // the view is copied with signals blocked, so it is not sent back.
        if (!m_syncing) {
            const QSignalBlocker quiet(this);
            setValue(value);
        }
    });
    connect(this, &QScrollBar::valueChanged, own, [this, own](int value) {
        m_syncing = true;
        own->setValue(value);
        m_syncing = false;
    });
    // The page is not looked up here: watchPage() first runs when the view is shown or gets a
    // parent.
    view->installEventFilter(this);
    follow();
}

int PinnedScrollBar::reservedHeight() const { return isNeeded() ? sizeHint().height() : 0; }

// Undoes the previous watch before walking up again, since a new parent may leave old ancestors
// behind; those deleted meanwhile are null and skipped.
void PinnedScrollBar::watchPage()
{
    for (const QPointer<QWidget> &w : std::as_const(m_watched))
        if (w)
            w->removeEventFilter(this);
    m_watched.clear();
    if (m_page)
        disconnect(m_page->verticalScrollBar(), nullptr, this, nullptr);
    m_page = nullptr;
    if (!m_view)
        return;
    // Every widget between the view and the page's viewport: a move of any
    // of them moves the view on screen.
    for (QWidget *w = m_view->parentWidget(); w; w = w->parentWidget()) {
        w->installEventFilter(this);
        m_watched.append(w);
        // A scroll area counts as the page only if the walk reached its viewport. Without one the
        // walk ends at the window and place() uses the view's own bottom.
        auto *area = qobject_cast<QAbstractScrollArea *>(w->parentWidget());
        if (area && area->viewport() == w) {
            m_page = area;
            connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &PinnedScrollBar::place);
            break;
        }
        if (w->isWindow())
            break;
    }
}

void PinnedScrollBar::place()
{
    QWidget *host = parentWidget();
    if (!m_view || !host)
        return;
    if (!isNeeded() || !m_view->isVisible()) {
        hide();
        return;
    }
    const QRect view = m_view->geometry();
    const int height = sizeHint().height();
    int bottom = view.bottom();
    if (m_page) {
        // The part of the host on screen: inside the page's viewport.
        QWidget *viewport = m_page->viewport();
        // The viewport's rectangle in the host's coordinates, the same ones the view's geometry
        // uses. The viewport is the host itself or one of its ancestors, as mapFrom() requires.
        const QRect shown(host->mapFrom(viewport, QPoint(0, 0)), viewport->size());
        bottom = std::min(bottom, shown.bottom());
        // Nothing of the rows on screen: nothing to scroll.
        if (bottom - height < view.top() || shown.top() > view.bottom()) {
            // Also reached when too little of the view shows: with a 14 px bar and the view's top
            // at 0, a bottom of 13 hides the bar.
            hide();
            return;
        }
    }
    // QRect's bottom is the last row inside it, hence the 1: for a bottom of 899 and a height of
    // 14 the bar starts at 886 and ends at 899.
    setGeometry(view.left(), bottom - height + 1, view.width(), height);
    show();
    raise();
}

bool PinnedScrollBar::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        if (watched == m_view) {
            // The parent comes first, as place() measures in it. setParent() also hides the bar,
            // and place() shows it again if it is needed.
            setParent(m_view->parentWidget());
            watchPage();
        } else {
            watchPage();
        }
        place();
        break;
    case QEvent::Show:
        if (watched == m_view)
            watchPage();
        place();
        break;
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
        place();
        break;
    default:
        break;
    }
    return QScrollBar::eventFilter(watched, event);
}
