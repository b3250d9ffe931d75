#include "widgets/behaviour/form_enter.h"

#include "widgets/behaviour/activation_keys.h"
#include "widgets/behaviour/app_filter.h"
#include "widgets/behaviour/opening_focus.h"
#include "widgets/behaviour/tab_stop.h"
#include "widgets/behaviour/written_field.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

// A line the person writes in, on its own (not the edit of a drop-down or
// a spin box, which take Enter for themselves).
bool isWrittenLine(const QWidget *widget)
{
    const auto *edit = qobject_cast<const QLineEdit *>(widget);
    if (!edit || !isWrittenIn(edit))
        return false;
    const QWidget *parent = edit->parentWidget();
    return !qobject_cast<const QComboBox *>(parent) && !qobject_cast<const QAbstractSpinBox *>(parent);
}

// More than one field the person can reach in `dialog`.
bool holdsSeveralFields(const QDialog *dialog)
{
    int fields = 0;
    for (const QWidget *w : dialog->findChildren<QWidget *>()) {
        if (isTabStop(w) && w->isVisible() && w->isEnabled()
            && OpeningFocus::isField(w) && ++fields > 1)
            return true;
    }
    return false;
}

class EnterFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || !ActivationKeys::isEnter(static_cast<QKeyEvent *>(event)))
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        auto *dialog = qobject_cast<QDialog *>(widget->window());
        if (!dialog)
            return false;
        // In the field itself, before it reports Enter; in the dialog, where
        // a field that ignores Enter lets it go on to the default button.
        const bool inField = isWrittenLine(widget);
        const bool fromField = widget == dialog && QApplication::focusWidget()
                               && OpeningFocus::isField(QApplication::focusWidget());
        return (inField || fromField) && holdsSeveralFields(dialog);
    }
};

} // namespace

namespace FormEnter {

void install() { AppFilter::install<EnterFilter>(); }

} // namespace FormEnter
