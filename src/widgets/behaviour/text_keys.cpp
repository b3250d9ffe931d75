#include "widgets/behaviour/text_keys.h"

#include "widgets/behaviour/app_filter.h"
#include "widgets/behaviour/tab_stop.h"
#include "widgets/behaviour/written_field.h"

#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

const char *const kClearAction = "varenaClearAction";
// The action behind Qt's own clear button (QLineEdit::setClearButtonEnabled).
const char *const kQtClearAction = "_q_qlineeditclearaction";

// What clears a search field that holds text, or null.
QAction *clearOf(QObject *watched)
{
    auto *field = qobject_cast<QLineEdit *>(watched);
    if (!field || !isWrittenIn(field) || !field->isEnabled() || field->text().isEmpty())
        return nullptr;
    if (auto *own = qobject_cast<QAction *>(field->property(kClearAction).value<QObject *>()))
        return own->isEnabled() ? own : nullptr;
    return field->isClearButtonEnabled() ? field->findChild<QAction *>(QString::fromLatin1(kQtClearAction)) : nullptr;
}

// What a click on the clear button does: the button, which shows the action
// (Qt clears on its click, not on the action's own trigger).
void press(const QLineEdit *field, QAction *clear)
{
    for (QToolButton *button : field->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
        if (button->defaultAction() == clear) {
            button->click();
            return;
        }
    }
    clear->trigger();
}

// A label whose text the keyboard may select.
QLabel *copyable(QObject *watched)
{
    auto *label = qobject_cast<QLabel *>(watched);
    return label && (label->textInteractionFlags() & Qt::TextSelectableByKeyboard) ? label : nullptr;
}

class TextKeysFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
                return false;
            QAction *clear = clearOf(watched);
            if (!clear)
                return false;
            event->accept();
            if (event->type() == QEvent::KeyPress)
                press(static_cast<QLineEdit *>(watched), clear);
            return true;
        }
        case QEvent::Polish:
        case QEvent::Show:
            // Qt makes such a label take the focus by a click only.
            if (QLabel *label = copyable(watched); label && !isTabStop(label))
                label->setFocusPolicy(Qt::StrongFocus);
            return false;
        case QEvent::FocusIn:
            if (QLabel *label = copyable(watched);
                label && static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason)
                label->setSelection(0, int(label->text().size()));
            return false;
        default:
            return false;
        }
    }
};

} // namespace

namespace TextKeys {

void install() { AppFilter::install<TextKeysFilter>(); }

void setClearAction(QLineEdit *field, QAction *clear)
{
    field->setProperty(kClearAction, QVariant::fromValue<QObject *>(clear));
}

} // namespace TextKeys
