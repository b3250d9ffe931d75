#pragma once

class LoadingButton;
class QPushButton;
class QString;
class QWidget;

// What a form dialog is built around before its base class is: the form's
// widget and the two buttons of its action row.
struct FormDialogFrame {
    QWidget *content;
    QPushButton *cancel;
    LoadingButton *save;

    // A new form widget, "cancel" as a text button and "save" as a
    // LoadingButton, neither of them the default button.
    static FormDialogFrame make(const QString &cancelText, const QString &saveText);
    // The same look for an action row made elsewhere: `cancel` a text
    // button, neither button the default, each with its object name.
    static void styleButtons(QPushButton *cancel, const QString &cancelName, QPushButton *save,
                             const QString &saveName);
};
