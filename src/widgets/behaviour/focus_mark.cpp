#include "widgets/behaviour/focus_mark.h"

#include "widgets/behaviour/app_filter.h"
#include "widgets/behaviour/modifier_key.h"
#include "widgets/behaviour/ring_place.h"
#include "widgets/behaviour/tab_stop.h"
#include "widgets/theme/theme.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

Q_LOGGING_CATEGORY(lcFocus, "varena.focus")

namespace {

const char *const kFocusRadius = "varenaFocusRadius";
const char *const kFocusInset = "varenaFocusInset";
const char *const kFocusAround = "varenaFocusAround";
const char *const kFocusPainted = "varenaFocusPainted";

// The ring beside the control, above it, transparent to the mouse; it
// draws its band inside its edge, less the room it is told to leave.
class FocusMarkRing : public QWidget {
public:
    explicit FocusMarkRing(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("focusMark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

    void setShape(qreal radius, QMargins clear)
    {
        m_radius = radius;
        m_clear = clear;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Theme::paintFocusRing(p, QRectF(rect().marginsRemoved(m_clear)), m_radius);
    }

private:
    qreal m_radius = 0;
    QMargins m_clear;
};

// Fields that draw an outline of their own (a line, a number, a drop-down,
// a text box written in): it shows their focus.
bool isOutlinedField(const QWidget *w)
{
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || qobject_cast<const QComboBox *>(w))
        return true;
    if (const auto *text = qobject_cast<const QTextEdit *>(w))
        return !text->isReadOnly();
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(w))
        return !text->isReadOnly();
    return false;
}

// Whether a field written in shows its focus by itself: the application's
// style sheet outlines every focused field, unless the field's own style
// sheet draws its frame and says nothing of the focus (a search field
// without a border, on a grey or white fill). Such a field gets the ring.
bool drawsOwnFocus(const QWidget *field)
{
    static const QRegularExpression frame(QStringLiteral("\\bborder(-(top|right|bottom|left))?(-(width|style|color))?\\s*:"));
    const QString sheet = field->styleSheet();
    return sheet.isEmpty() || sheet.contains(QLatin1String(":focus")) || !sheet.contains(frame);
}

// The corners a control's own style sheet gives it, or -1 for none (a
// round button is a square with corners of half its side).
qreal sheetRadius(const QWidget *control)
{
    static const QRegularExpression corners(QStringLiteral("border-radius\\s*:\\s*(\\d+(\\.\\d+)?)px"));
    const QRegularExpressionMatch match = corners.match(control->styleSheet());
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

// Follows where the focus is and whether it is to be seen, and keeps the
// ring beside the control that has it.
class FocusMarkTracker : public QObject {
public:
    using QObject::QObject;

    QPointer<QWidget> marked;         // has the focus, and it is to be seen
    QPointer<QWidget> around;         // what the ring goes around
    QPointer<QWidget> host;           // the ring's parent
    QPointer<FocusMarkRing> ringWidget;
    QList<QMetaObject::Connection> rowWatch;   // a list's current row, while its ring is on it
    bool keyboard = false;            // the last thing the person did was a key press

    void mark(QWidget *control)
    {
        if (control == marked) {
            place();
            return;
        }
        unmark();
        marked = control;
        watchRows(control);
        repaintControl(control);
        place();
    }

    void unmark()
    {
        QWidget *was = marked;
        marked = nullptr;
        around = nullptr;
        host = nullptr;
        for (const QMetaObject::Connection &c : std::as_const(rowWatch))
            disconnect(c);
        rowWatch.clear();
        if (ringWidget)
            ringWidget->hide();
        repaintControl(was);
    }

    // A list's ring goes round its current row, a tab bar's round its
    // current tab: it follows them.
    void watchRows(QWidget *control)
    {
        if (auto *bar = qobject_cast<QTabBar *>(control); bar && wantsRing(bar) && !ringAround(bar)) {
            rowWatch << connect(bar, &QTabBar::currentChanged, this, [this] { place(); });
            return;
        }
        auto *view = qobject_cast<QAbstractItemView *>(control);
        if (!view || !wantsRing(view) || ringAround(view) || !view->model())
            return;
        const auto again = [this] { place(); };
        if (view->selectionModel())
            rowWatch << connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, again);
        rowWatch << connect(view->model(), &QAbstractItemModel::layoutChanged, this, again)
                 << connect(view->model(), &QAbstractItemModel::modelReset, this, again)
                 << connect(view->model(), &QAbstractItemModel::rowsInserted, this, again)
                 << connect(view->model(), &QAbstractItemModel::rowsRemoved, this, again)
                 << connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, again)
                 << connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, again);
    }

    static QWidget *ringAround(const QWidget *control)
    {
        return qobject_cast<QWidget *>(control->property(kFocusAround).value<QObject *>());
    }

    void hideRing()
    {
        if (ringWidget)
            ringWidget->hide();
    }

    // The ring where the marked control is now (none for a control that
    // marks itself, a field or a popup; round a list's current row).
    void place()
    {
        around = nullptr;
        host = nullptr;
        QWidget *control = marked;
        if (!control || !wantsRing(control))
            return hideRing();
        QWidget *target = control;
        if (QWidget *given = ringAround(control))
            target = given;
        around = target;
        std::optional<RingPlace::Place> where;
        if (auto *view = qobject_cast<QAbstractItemView *>(target); view && target == control) {
            where = RingPlace::onRow(view);
        } else if (auto *bar = qobject_cast<QTabBar *>(target); bar && target == control) {
            where = RingPlace::onTab(bar);
        } else {
            const QMargins inset = control->property(kFocusInset).value<QMargins>();
            const QRect shape = target->geometry().marginsRemoved(inset);
            const qreal half = std::min(shape.width(), shape.height()) / 2.0;
            qreal radius = defaultRadius(control);
            if (const QVariant given = control->property(kFocusRadius); given.isValid())
                radius = given.toReal();
            else if (const qreal own = sheetRadius(target); own >= 0)
                radius = own;
            if (radius < 0 || radius > half)
                radius = half;
            // A round ring would cut through a badge in a corner: the ring
            // goes round the corners instead.
            if (radius >= half && RingPlace::cornersHold(target, shape))
                radius = std::min(8.0, half);
            where = RingPlace::around(target, inset, radius, ringWidget);
        }
        if (!where)
            return hideRing();
        host = where->host;
        if (!ringWidget)
            ringWidget = new FocusMarkRing(host);
        else if (ringWidget->parentWidget() != host)
            ringWidget->setParent(host);
        ringWidget->setShape(where->radius, where->clear);
        ringWidget->setGeometry(where->outer);
        ringWidget->show();
        ringWidget->raise();
    }

    // Whether a move or a new size of `w` moves the ring: the control's,
    // or that of a widget between it and the ring's parent.
    bool carriesRing(const QWidget *w) const
    {
        if (!around || !host)
            return w == around;
        return w == around || w == host || (w->isAncestorOf(around) && host->isAncestorOf(w));
    }

    static bool wantsRing(const QWidget *control)
    {
        // A widget that only holds the focus parked (a list rebuilding its
        // cards, a screen just pushed, a page that Tab passes because it
        // holds controls) is no control: only a Tab stop is ringed.
        if (control->isWindow() || !isTabStop(control)
            || control->window()->windowType() == Qt::Popup || control->property(kFocusPainted).toBool())
            return false;
        if (control->property(FocusMark::controlProperty).toBool())
            return true;
        return !isOutlinedField(control) || !drawsOwnFocus(control);
    }

    static qreal defaultRadius(const QWidget *control)
    {
        if (const auto *tool = qobject_cast<const QToolButton *>(control)) {
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly || tool->text().isEmpty())
                return FocusMark::round;
        }
        if (control->inherits("QCheckBox") || control->inherits("QRadioButton")
            || qobject_cast<const QAbstractScrollArea *>(control))
            return 4;
        return 8;
    }

    static void repaintControl(QWidget *control)
    {
        if (!control)
            return;
        if (auto *area = qobject_cast<QAbstractScrollArea *>(control))
            area->viewport()->update();
        control->update();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            onKey(static_cast<QKeyEvent *>(event));
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
            keyboard = false;
            if (marked)
                unmark();
            break;
        case QEvent::FocusIn:
            if (watched->isWidgetType() && watched == QApplication::focusWidget())
                onFocusIn(static_cast<QWidget *>(watched), static_cast<QFocusEvent *>(event)->reason());
            break;
        case QEvent::FocusOut:
            if (watched == marked)
                unmark();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::ParentChange:
            if (marked && watched->isWidgetType() && watched != ringWidget
                && carriesRing(static_cast<QWidget *>(watched)))
                place();
            break;
        case QEvent::WindowActivate:
            // Back from a dialog or a menu: what the pointer left meanwhile
            // no longer shows it under the pointer.
            if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()) {
                QPointer<QWidget> window = static_cast<QWidget *>(watched);
                QTimer::singleShot(0, this, [window] {
                    if (window)
                        dropLeftHover(window);
                });
            }
            break;
        case QEvent::Hide:
            if (watched == around && ringWidget)
                ringWidget->hide();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void onKey(const QKeyEvent *key)
    {
        if (isModifierKey(key->key()))
            return;
        keyboard = true;
        // Tab moves the focus, which marks where it lands.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return;
        if (QWidget *focus = QApplication::focusWidget(); focus && focus != marked)
            mark(focus);
    }

    void onFocusIn(QWidget *control, Qt::FocusReason reason)
    {
        // The reason alone does not tell the keyboard: Qt moves the focus
        // "by Tab" on its own when the control that had it is hidden,
        // disabled or deleted (a page turned, a screen closed, a dialog's
        // part swapped by a click). What the person did last decides.
        const bool shown = keyboard && reason != Qt::MouseFocusReason;
        qCDebug(lcFocus) << "focus" << control << reason << (shown ? "shown" : "hidden");
        if (shown)
            mark(control);
        else
            unmark();
        if (shown && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason))
            FocusMark::bringIntoView(control);
    }

    // A button the pointer left while a dialog or a menu held the mouse
    // keeps its hover look (a grey box) until the pointer passes over it
    // again: Qt tells it of the leaving only at the pointer's next move over
    // the window. It is told now.
    static void dropLeftHover(QWidget *window)
    {
        const QPoint pointer = QCursor::pos();
        const QList<QWidget *> all = window->findChildren<QWidget *>();
        for (QWidget *w : all) {
            if (!w->testAttribute(Qt::WA_UnderMouse) || (w->isVisible() && w->rect().contains(w->mapFromGlobal(pointer))))
                continue;
            w->setAttribute(Qt::WA_UnderMouse, false);
            if (w->testAttribute(Qt::WA_Hover)) {
                QHoverEvent hoverLeave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(pointer),
                                       QPointF(w->mapFromGlobal(pointer)));
                QCoreApplication::sendEvent(w, &hoverLeave);
            }
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(w, &leave);
            w->update();
        }
    }

};

FocusMarkTracker *tracker() { return AppFilter::find<FocusMarkTracker>(); }

} // namespace

namespace FocusMark {

// Tab brings the control it reaches into view in every scrolling area
// around it (Qt does so only in the area Tab started from: the navigation
// strip reached from the header stayed where it was), clear of the controls
// that float over the area (a floating add button in its corner).
void bringIntoView(QWidget *control)
{
    for (QWidget *w = control ? control->parentWidget() : nullptr; w; w = w->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(w);
        if (area && area->widget() && area->widget()->isAncestorOf(control)) {
            area->ensureWidgetVisible(control, 16, 16);
            clearOfFloating(area, control, control->rect());
        }
        if (w->isWindow())
            break;
    }
}

void clearOfFloating(QAbstractScrollArea *area, QWidget *control, const QRect &part)
{
    constexpr int gap = 8;
    QWidget *window = control->window();
    QWidget *viewport = area->viewport();
    const QRect view(viewport->mapTo(window, QPoint()), viewport->size());
    const QRect shown(control->mapTo(window, part.topLeft()), part.size());
    int down = 0;
    int up = 0;
    const QList<QWidget *> all = window->findChildren<QWidget *>();
    for (const QWidget *other : all) {
        // Floating: a control outside the area, drawn over its page.
        if (other->focusPolicy() == Qt::NoFocus || other->isWindow() || !other->isVisible()
            || area->isAncestorOf(other) || other == area || other->isAncestorOf(area) || other->isAncestorOf(control))
            continue;
        const QRect over(other->mapTo(window, QPoint()), other->size());
        if (!over.intersects(view) || !over.intersects(shown.adjusted(0, -gap, 0, gap)))
            continue;
        if (over.center().y() >= view.center().y())
            down = std::max(down, shown.bottom() + gap - over.top() + 1);
        else
            up = std::max(up, over.bottom() + gap - shown.top() + 1);
    }
    QScrollBar *bar = area->verticalScrollBar();
    // Never so far that the part leaves the top (or bottom) of the view.
    if (down > 0)
        bar->setValue(bar->value() + std::min(down, shown.top() - view.top()));
    else if (up > 0)
        bar->setValue(bar->value() - std::min(up, view.bottom() - shown.bottom()));
}

void install() { AppFilter::install<FocusMarkTracker>(); }

void setShape(QWidget *control, qreal radius, QMargins inset)
{
    control->setProperty(kFocusRadius, radius);
    control->setProperty(kFocusInset, QVariant::fromValue(inset));
}

void setRingAround(QWidget *control, QWidget *around)
{
    control->setProperty(kFocusAround, QVariant::fromValue<QObject *>(around));
}

void setPaintedByControl(QWidget *control) { control->setProperty(kFocusPainted, true); }

QWidget *ringAround(const QWidget *control)
{
    return qobject_cast<QWidget *>(control->property(kFocusAround).value<QObject *>());
}

void setControl(QWidget *field)
{
    if (field->property(controlProperty).toBool())
        return;
    field->setProperty(controlProperty, true);
    // The style sheet drops the field's own focus outline for it.
    if (field->testAttribute(Qt::WA_WState_Polished)) {
        field->style()->unpolish(field);
        field->style()->polish(field);
    }
}

bool isShown(const QWidget *control)
{
    const FocusMarkTracker *t = tracker();
    return t && control && t->marked == control && control->hasFocus();
}

void paintInside(QPainter &painter, const QRectF &shape, qreal radius) { Theme::paintFocusRing(painter, shape, radius); }

QWidget *ring()
{
    const FocusMarkTracker *t = tracker();
    return t && t->ringWidget && t->ringWidget->isVisible() ? t->ringWidget.data() : nullptr;
}

} // namespace FocusMark
