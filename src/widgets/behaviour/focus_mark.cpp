#include "widgets/behaviour/focus_mark.h"

#include "widgets/behaviour/app_filter.h"
#include "widgets/behaviour/modifier_key.h"
#include "widgets/behaviour/tab_stop.h"
#include "widgets/theme/theme.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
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
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

Q_LOGGING_CATEGORY(lcFocus, "varena.focus")

namespace {

const char *const kFocusRadius = "varenaFocusRadius";
const char *const kFocusInset = "varenaFocusInset";
const char *const kFocusAround = "varenaFocusAround";
const char *const kFocusPainted = "varenaFocusPainted";

// How far the ring reaches out of the control where there is room: the red
// and the white band (Theme::paintFocusRing).
constexpr int kReach = 3;

// The ring beside the control, in the control's parent, above it.
class FocusMarkRing : public QWidget {
public:
    explicit FocusMarkRing(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("focusMark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

    void setRadius(qreal radius)
    {
        m_radius = radius;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Theme::paintFocusRing(p, QRectF(rect()), m_radius);
    }

private:
    qreal m_radius = 0;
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
    QPointer<FocusMarkRing> ringWidget;
    bool keyboard = false;            // the last thing the person did was a key press

    void mark(QWidget *control)
    {
        if (control == marked) {
            place();
            return;
        }
        unmark();
        marked = control;
        repaintControl(control);
        place();
    }

    void unmark()
    {
        QWidget *was = marked;
        marked = nullptr;
        around = nullptr;
        if (ringWidget)
            ringWidget->hide();
        repaintControl(was);
    }

    // The ring where the marked control is now (none for a control that
    // marks itself, a field or a popup).
    void place()
    {
        around = nullptr;
        QWidget *control = marked;
        if (!control || !wantsRing(control)) {
            if (ringWidget)
                ringWidget->hide();
            return;
        }
        QWidget *target = control;
        if (auto *given = qobject_cast<QWidget *>(control->property(kFocusAround).value<QObject *>()))
            target = given;
        around = target;
        QWidget *parent = target->parentWidget();
        if (!parent || target->isWindow() || !target->isVisible()) {
            if (ringWidget)
                ringWidget->hide();
            return;
        }
        if (!ringWidget)
            ringWidget = new FocusMarkRing(parent);
        else if (ringWidget->parentWidget() != parent)
            ringWidget->setParent(parent);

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
        const QRect outer = shape.adjusted(-kReach, -kReach, kReach, kReach) & parent->rect();
        if (outer.isEmpty()) {
            ringWidget->hide();
            return;
        }
        ringWidget->setRadius(radius + kReach);
        ringWidget->setGeometry(outer);
        ringWidget->show();
        ringWidget->raise();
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
            if (around && (watched == around || watched == around->parentWidget()))
                place();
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
            bringIntoView(control);
    }

    // Tab brings the control it reaches into view in every scrolling area
    // around it (Qt does so only in the area Tab started from: the
    // navigation strip reached from the header stayed where it was), clear
    // of the controls that float over the area (a floating add button in
    // its corner).
    static void bringIntoView(QWidget *control)
    {
        for (QWidget *w = control->parentWidget(); w; w = w->parentWidget()) {
            auto *area = qobject_cast<QScrollArea *>(w);
            if (area && area->widget() && area->widget()->isAncestorOf(control)) {
                area->ensureWidgetVisible(control, 16, 16);
                clearOfFloating(area, control);
            }
            if (w->isWindow())
                break;
        }
    }

    // Scrolls `area` on until no control floating over it covers
    // `control`, as far as the area scrolls.
    static void clearOfFloating(QScrollArea *area, QWidget *control)
    {
        constexpr int gap = 8;
        QWidget *window = control->window();
        QWidget *viewport = area->viewport();
        const QRect view(viewport->mapTo(window, QPoint()), viewport->size());
        const QRect shown(control->mapTo(window, QPoint()), control->size());
        int down = 0;
        int up = 0;
        const QList<QWidget *> all = window->findChildren<QWidget *>();
        for (const QWidget *other : all) {
            // Floating: a control outside the area, drawn over its page.
            if (other->focusPolicy() == Qt::NoFocus || other->isWindow() || !other->isVisible()
                || area->isAncestorOf(other) || other->isAncestorOf(area) || other->isAncestorOf(control))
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
        // Never so far that the control leaves the top (or bottom) of the view.
        if (down > 0)
            bar->setValue(bar->value() + std::min(down, shown.top() - view.top()));
        else if (up > 0)
            bar->setValue(bar->value() - std::min(up, view.bottom() - shown.bottom()));
    }
};

FocusMarkTracker *tracker() { return AppFilter::find<FocusMarkTracker>(); }

} // namespace

namespace FocusMark {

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
