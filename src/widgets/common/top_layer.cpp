/*
 * Keeps named floating widgets above the main window's screens and shapes a mask so that only they
 * receive the mouse. put() and remove() change the name table, while the event filter notices
 * elements that move, resize, show or hide; these changes lead to updateMask(), which recomputes
 * the covered region and hides the layer when nothing is left. The same filter listens to the
 * parent window, so that the layer keeps the window's size. put() also records where the keyboard
 * was, for the later remove() of that name.
 */
#include "widgets/common/top_layer.h"

#include "widgets/behaviour/focus_return.h"

#include "widgets/common/navigator.h"

#include <QChildEvent>
#include <QEvent>
#include <QRegion>

#include <utility>

TopLayer::TopLayer(Navigator *navigator, QWidget *window) : QWidget(window), m_navigator(navigator)
{
    setObjectName(QStringLiteral("topLayer"));
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    window->installEventFilter(this);
    follow();
    hide();
}

TopLayer *TopLayer::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *layer = qobject_cast<TopLayer *>(const_cast<QWidget *>(w)))
            return layer;
        if (w->isWindow()) {
            // The main window, or a dialog over it: the layer of the main window.
            if (auto *layer = w->findChild<TopLayer *>(QString(), Qt::FindDirectChildrenOnly))
                return layer;
        }
    }
    return nullptr;
}

QWidget *TopLayer::element(const QString &name) const { return m_elements.value(name).data(); }

void TopLayer::put(const QString &name, QWidget *element, QPoint at)
{
    // Must come before the opener is recorded, because removing an old element can itself move the
    // focus.
    remove(name);
    // What had the keyboard: it gets it back when the element, closed with
    // the keyboard in it, goes.
    m_openers.insert(name, FocusReturn::placeOf(window()->focusWidget()));
    element->setParent(this);
    element->move(at);
    element->installEventFilter(this);
    m_elements.insert(name, element);
    element->show();
    show();
    raise();
    updateMask();
}

void TopLayer::remove(const QString &name)
{
    // Taken out of the table first, so that updateMask() below no longer counts it. The pointer is
    // null if the element was already deleted elsewhere.
    QPointer<QWidget> element = m_elements.take(name);
    const FocusReturn::Place opener = m_openers.take(name);
    if (!element)
        return;
    // The focus moves on before the hide() below, since Qt picks the next focus widget by itself
    // when a focused one is hidden.
    if (QWidget *focus = window()->focusWidget(); focus && element->isAncestorOf(focus)) {
        QWidget *screen = m_navigator ? m_navigator->currentWidget() : nullptr;
        FocusReturn::giveBack(opener, screen ? screen : window());
    }
    element->removeEventFilter(this);
    element->hide();
    // Deferred, so an element may have itself removed from one of its own event handlers.
    element->deleteLater();
    updateMask();
}

void TopLayer::follow()
{
    if (QWidget *window = parentWidget())
        setGeometry(window->rect());
    raise();
}

// Only the elements take the mouse: the mask is the room they cover.
void TopLayer::updateMask()
{
    QRegion covered;
    for (const QPointer<QWidget> &element : std::as_const(m_elements)) {
        // isVisibleTo() ignores that the layer itself may be hidden; with isVisible() a hidden
        // layer would find no elements and never show again.
        if (element && element->isVisibleTo(this))
            covered += element->geometry();
    }
    if (covered.isEmpty()) {
        clearMask();
        hide();
        return;
    }
    setMask(covered);
    if (!isVisible()) {
        show();
        raise();
    }
}

// The update is queued because the child is only just leaving; by the time it runs, the QPointer
// of a destroyed element reads null.
void TopLayer::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    // An element that went away by itself.
    if (event->removed())
        QMetaObject::invokeMethod(this, &TopLayer::updateMask, Qt::QueuedConnection);
}

bool TopLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize)
            follow();
    } else {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            updateMask();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
