#include "widgets/behaviour/opening_focus.h"

#include "widgets/behaviour/app_filter.h"
#include "widgets/behaviour/modifier_key.h"
#include "widgets/behaviour/page_with_stops.h"
#include "widgets/behaviour/tab_chain.h"
#include "widgets/behaviour/written_field.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTextEdit>

namespace {

const char *const kField = "openingFocusField";
const char *const kNeverFirst = "openingFocusNeverFirst";
const char *const kPreferEmpty = "openingFocusPreferEmpty";
const char *const kOnItself = "openingFocusOnItself";

// The controls Tab visits inside `within` (itself excluded when it is the
// window), in the window's drawn order, shown and enabled: where a widget
// made of parts is a stop, the part that takes its focus.
QList<QWidget *> stopsIn(QWidget *within)
{
    QList<QWidget *> controls;
    QWidget *window = within->window();
    for (QWidget *stop : TabChain::stops(within)) {
        if (stop == window)
            continue;
        QWidget *control = stop;
        for (int depth = 0; control->focusProxy() && depth < 8; ++depth)
            control = control->focusProxy();
        if (control->isVisibleTo(window) && control->isEnabled())
            controls.append(control);
    }
    return controls;
}

// A drop-down that asks for its choice (its placeholder shows and says
// what to choose: "Selecione a Unidade"): the field a page is filled in by,
// not a filter of what it shows. A filter with an entry chosen ("Todos os
// Departamentos") asks nothing, whatever placeholder it keeps for later.
bool asksForChoice(const QWidget *w)
{
    const auto *combo = qobject_cast<const QComboBox *>(w);
    return combo && !combo->placeholderText().isEmpty() && combo->currentIndex() < 0;
}

bool isEmptyField(const QWidget *w)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(w))
        return edit->text().isEmpty();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(w))
        return plain->document()->isEmpty();
    if (const auto *rich = qobject_cast<const QTextEdit *>(w))
        return rich->document()->isEmpty();
    if (const auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->currentIndex() < 0;
    return false;
}

// Qt's own dialogs put the keyboard where their platform's dialogs do.
bool choosesForItself(const QWidget *dialog)
{
    static const char *const own[] = {"QFileDialog", "QMessageBox", "QColorDialog", "QFontDialog", "QInputDialog",
                                      "QProgressDialog", "QErrorMessage", "QAbstractPrintDialog",
                                      "QPrintPreviewDialog", "QPageSetupDialog", "QWizard"};
    return std::any_of(std::begin(own), std::end(own), [dialog](const char *name) { return dialog->inherits(name); });
}

// Gives `target` the keyboard as the program does (not as Tab would: a
// line edit given the focus by Tab selects its whole text), with the caret
// at the end of what it holds.
void give(QWidget *target)
{
    target->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(target)) {
        edit->deselect();
        edit->end(false);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(target)) {
        plain->moveCursor(QTextCursor::End);
    } else if (auto *rich = qobject_cast<QTextEdit *>(target)) {
        rich->moveCursor(QTextCursor::End);
    }
}

class Opener : public QObject {
public:
    using QObject::QObject;

    // The rule applied to `container` (a dialog or a page) now, and kept
    // for the fields that arrive in it later.
    void open(QWidget *container)
    {
        QWidget *window = container->window();
        // A button that opened a page or a dialog added no field to it:
        // what shows there later is the new page's, under its own rule (a
        // tool's card opens a page whose filter arrives with its list).
        if (m_adder && !container->isAncestorOf(m_adder))
            m_adder = nullptr;
        // One opening at a time per window: the page shown last.
        m_opened.removeIf(
            [window](const Opened &entry) { return !entry.container || entry.container->window() == window; });
        QWidget *target = OpeningFocus::choose(container);
        if (target)
            give(target);
        else
            container->setFocus(Qt::OtherFocusReason);
        m_opened.append({container, target ? target : container, true, false});
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (watched->isWidgetType() && !event->spontaneous())
                shown(static_cast<QWidget *>(watched));
            break;
        case QEvent::Hide:
            if (watched->isWidgetType() && !event->spontaneous())
                m_opened.removeIf(
                    [watched](const Opened &entry) { return !entry.container || entry.container == watched; });
            break;
        case QEvent::EnabledChange:
            if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isEnabled())
                arrived(static_cast<QWidget *>(watched));
            break;
        case QEvent::FocusIn:
            // A dialog that shows tells the control it will give the keyboard
            // to that Tab brought it there, before its window has the
            // keyboard at all (a line edit would select its whole text). The
            // keyboard comes with the window's activation.
            if (watched->isWidgetType() && watched != QApplication::focusWidget()) {
                const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
                auto *widget = static_cast<QWidget *>(watched);
                if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                    && qobject_cast<QDialog *>(widget->window()) && !widget->window()->isActiveWindow())
                    return true;
            }
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (!isModifierKey(key))
                touched();
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
                pressing(watched);
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            touched();
            break;
        case QEvent::MouseButtonRelease:
            pressing(watched);
            break;
        default:
            break;
        }
        return false;
    }

private:
    struct Opened {
        QPointer<QWidget> container;
        QPointer<QWidget> placed;   // where the rule put the keyboard last
        bool untouched;             // no key or button pressed since
        bool checkDue;
    };

    void shown(QWidget *widget)
    {
        if (widget->isWindow()) {
            auto *dialog = qobject_cast<QDialog *>(widget);
            if (dialog && widget->windowType() != Qt::Popup && !choosesForItself(dialog))
                open(dialog);
            return;
        }
        arrived(widget);
    }

    // A button the person presses (by a key or the pointer) may add a
    // field: until the next key or button press, a field that shows in its
    // window while the button still holds the keyboard takes it.
    void pressing(QObject *watched)
    {
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (button && button == QApplication::focusWidget())
            m_adder = button;
    }

    // Whether the pressed button still holds the keyboard: it has it, or it
    // went away with the press (the last option added) and left it parked
    // on no control.
    bool adderHolds() const
    {
        QWidget *adder = m_adder;
        QWidget *focus = QApplication::focusWidget();
        if (!adder || !focus || focus->window() != adder->window())
            return false;
        return focus == adder || (!adder->isVisible() && !isTabStop(focus));
    }

    // The fields the pressed button added (a list of options drawn anew
    // brings them all): the one nearest the button in the Tab order takes
    // the keyboard, the caret at its end.
    void takeAdded()
    {
        m_addedDue = false;
        const QList<QPointer<QWidget>> added = std::exchange(m_added, {});
        if (!adderHolds())
            return;
        QWidget *adder = m_adder;
        const QList<QWidget *> stops = stopsIn(adder->window());
        const qsizetype at = stops.indexOf(adder);
        QWidget *nearest = nullptr;
        qsizetype best = 0;
        for (qsizetype i = 0; i < stops.size(); ++i) {
            QWidget *stop = stops.at(i);
            if (!std::any_of(added.begin(), added.end(), [stop](const QPointer<QWidget> &w) { return w == stop; }))
                continue;
            // (Without the button among the stops, the last field added.)
            const qsizetype distance = at < 0 ? stops.size() - i : std::abs(i - at);
            if (!nearest || distance < best) {
                nearest = stop;
                best = distance;
            }
        }
        if (!nearest)
            return;
        m_adder = nullptr;
        give(nearest);
    }

    // A field shown or enabled: the opened dialog or page it lies in looks
    // again once the change is whole (a form shows its fields one by one).
    void arrived(QWidget *widget)
    {
        if (!OpeningFocus::isField(widget))
            return;
        if (adderHolds() && widget->window() == m_adder->window()) {
            m_added.append(widget);
            if (!m_addedDue) {
                m_addedDue = true;
                QMetaObject::invokeMethod(this, [this] { takeAdded(); }, Qt::QueuedConnection);
            }
        }
        for (Opened &entry : m_opened) {
            QWidget *container = entry.container;
            if (!container || entry.checkDue || !(container == widget->window() || container->isAncestorOf(widget)))
                continue;
            entry.checkDue = true;
            QMetaObject::invokeMethod(this, [this, container = entry.container] { recheck(container); },
                                      Qt::QueuedConnection);
        }
    }

    void recheck(const QPointer<QWidget> &container)
    {
        for (Opened &entry : m_opened) {
            if (entry.container != container || !container)
                continue;
            entry.checkDue = false;
            if (!container->isVisible() || !isFree(entry))
                return;
            QWidget *target = OpeningFocus::choose(container);
            if (!target || !OpeningFocus::isField(target))
                return;   // no field yet: the keyboard stays where it is
            if (target != container->window()->focusWidget())
                give(target);
            entry.placed = target;
            return;
        }
    }

    // Nothing but the rule holds the keyboard in `entry`'s window.
    static bool isFree(const Opened &entry)
    {
        QWidget *window = entry.container->window();
        QWidget *focus = window->focusWidget();
        if (!focus || !focus->isVisible() || focus == entry.container || focus == window)
            return true;
        // Still where the rule put it, parked by a part that was replaced
        // (no control holds it), or on a control the rule never gives it
        // to (a back arrow the stack handed it to as the page came up),
        // while the person did nothing.
        return entry.untouched
               && (focus == entry.placed || focus->focusPolicy() == Qt::NoFocus
                   || (entry.container->isAncestorOf(focus) && focus->property(kNeverFirst).toBool()));
    }

    void touched()
    {
        m_adder = nullptr;
        for (Opened &entry : m_opened)
            entry.untouched = false;
    }

    QList<Opened> m_opened;
    QPointer<QAbstractButton> m_adder;   // pressed last, while it holds the keyboard
    QList<QPointer<QWidget>> m_added;    // fields it added, looked at on the next turn
    bool m_addedDue = false;
};

Opener *opener() { return AppFilter::find<Opener>(); }

} // namespace

namespace OpeningFocus {

void install() { AppFilter::install<Opener>(); }

void open(QWidget *page)
{
    // A page already taken away (hidden) opens nothing.
    if (!page || page->isHidden())
        return;
    if (Opener *o = opener()) {
        o->open(page);
        return;
    }
    // Without the filter (a test of one widget): the rule once.
    if (QWidget *target = choose(page))
        give(target);
    else
        page->setFocus(Qt::OtherFocusReason);
}

void setNeverFirst(QWidget *control) { control->setProperty(kNeverFirst, true); }

void setField(QWidget *control) { control->setProperty(kField, true); }

void preferEmptyField(QWidget *form) { form->setProperty(kPreferEmpty, true); }

void openOnItself(QWidget *page) { page->setProperty(kOnItself, true); }

bool isField(const QWidget *widget)
{
    if (const QVariant marked = widget->property(kField); marked.isValid())
        return marked.toBool();
    // (A field only shown, its text to copy, is passed over.)
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return !edit->isReadOnly();
    if (qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QComboBox *>(widget))
        return true;
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    if (const auto *rich = qobject_cast<const QTextEdit *>(widget))
        return !rich->isReadOnly();
    return false;
}

QWidget *choose(QWidget *within)
{
    if (!within || within->property(kOnItself).toBool())
        return nullptr;
    // A page's drop-downs and pickers filter what it shows (a department, a
    // month): the arrows there would change it. A page opens in a field
    // written in (its search, its form) or a drop-down that asks for its
    // choice, or on itself.
    const bool page = !within->isWindow();
    const auto counts = [page](const QWidget *w) { return page ? isWrittenIn(w) || asksForChoice(w) : isField(w); };
    const QList<QWidget *> stops = stopsIn(within);
    for (QWidget *stop : stops) {
        if (!counts(stop))
            continue;
        // The form it lies in may want its first empty field instead.
        QWidget *outside = within->parentWidget();
        for (QWidget *form = stop->parentWidget(); form && form != outside; form = form->parentWidget()) {
            if (!form->property(kPreferEmpty).toBool())
                continue;
            for (QWidget *other : stops) {
                if (form->isAncestorOf(other) && counts(other) && isEmptyField(other))
                    return other;
            }
            break;
        }
        return stop;
    }
    if (page)
        return nullptr;
    for (QWidget *stop : stops) {
        if (!stop->property(kNeverFirst).toBool() && !holdsStops(stop))
            return stop;
    }
    return nullptr;
}

} // namespace OpeningFocus
