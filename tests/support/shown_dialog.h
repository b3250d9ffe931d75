#pragma once

#include <QApplication>
#include <QDialog>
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

} // namespace TestDialogs
