#include "widgets/behaviour/focus_mark.h"

#include "widgets/theme/theme.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QTextEdit>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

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

// Fields a person writes in: their own outline shows their focus.
bool isWrittenIn(const QWidget *w)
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
        qreal radius = defaultRadius(control);
        if (const QVariant given = control->property(kFocusRadius); given.isValid())
            radius = given.toReal();
        if (radius < 0)
            radius = std::min(shape.width(), shape.height()) / 2.0;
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
        // cards, a screen just pushed) is no control.
        if (control->isWindow() || control->focusPolicy() == Qt::NoFocus
            || control->window()->windowType() == Qt::Popup || control->property(kFocusPainted).toBool())
            return false;
        // A page that holds controls only holds the focus it is given (a
        // dialog's page when its window is activated): the ring goes to
        // the control Tab reaches in it, never around the whole page.
        if (passedByTab(control))
            return false;
        if (control->property(FocusMark::controlProperty).toBool())
            return true;
        return !isWrittenIn(control);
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
        switch (key->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
            return;
        default:
            break;
        }
        keyboard = true;
        // Tab moves the focus, which marks where it lands.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return;
        if (QWidget *focus = QApplication::focusWidget(); focus && focus != marked)
            mark(focus);
    }

    // A page that scrolls is no stop of its own for Tab while it holds
    // controls: Tab goes on to them, and the page scrolls to each (as a
    // browser passes a scroller that holds focusable content).
    static bool passedByTab(const QWidget *control)
    {
        const auto *area = qobject_cast<const QScrollArea *>(control);
        if (!area || !area->widget())
            return false;
        const QList<QWidget *> inside = area->widget()->findChildren<QWidget *>();
        return std::any_of(inside.begin(), inside.end(), [](const QWidget *w) {
            return (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled();
        });
    }

    void onFocusIn(QWidget *control, Qt::FocusReason reason)
    {
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && passedByTab(control)) {
            unmark();
            keyboard = true;
            const bool forward = reason == Qt::TabFocusReason;
            QTimer::singleShot(0, control, [control, forward] {
                if (!control->hasFocus())
                    return;
                QKeyEvent key(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                              forward ? Qt::NoModifier : Qt::ShiftModifier);
                QApplication::sendEvent(control, &key);
            });
            return;
        }
        bool shown = keyboard;
        switch (reason) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            shown = true;
            keyboard = true;
            break;
        case Qt::MouseFocusReason:
            shown = false;
            break;
        default:
            break;
        }
        if (shown)
            mark(control);
        else
            unmark();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            bringIntoView(control);
    }

    // Tab brings the control it reaches into view in every scrolling area
    // around it (Qt does so only in the area Tab started from: the
    // navigation strip reached from the header stayed where it was).
    static void bringIntoView(QWidget *control)
    {
        for (QWidget *w = control->parentWidget(); w; w = w->parentWidget()) {
            auto *area = qobject_cast<QScrollArea *>(w);
            if (area && area->widget() && area->widget()->isAncestorOf(control))
                area->ensureWidgetVisible(control, 16, 16);
            if (w->isWindow())
                break;
        }
    }
};

QPointer<FocusMarkTracker> &tracker()
{
    static QPointer<FocusMarkTracker> installed;
    return installed;
}

} // namespace

namespace FocusMark {

void install()
{
    auto *app = QCoreApplication::instance();
    if (!app || tracker())
        return;
    tracker() = new FocusMarkTracker(app);
    app->installEventFilter(tracker());
}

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
