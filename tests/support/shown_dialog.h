#pragma once

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QString>
#include <QWidget>

namespace TestDialogs {

// The top-level dialog of that type (and of that object name, when one is
// given) that the user sees now, or null.
template<typename T = QDialog>
T *shownDialog(const QString &name = QString())
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<T *>(w);
        if (dialog && dialog->isVisible() && (name.isEmpty() || dialog->objectName() == name))
            return dialog;
    }
    return nullptr;
}

// The top-level dialogs the user sees now, the one shown last at the end.
inline QList<QDialog *> shownDialogs()
{
    QList<QDialog *> shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(w); dialog && dialog->isVisible())
            shown << dialog;
    return shown;
}

} // namespace TestDialogs
