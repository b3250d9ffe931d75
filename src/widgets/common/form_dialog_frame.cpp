/*
 * Creates the form widget and its two buttons without a parent, so the caller has to put them into
 * a dialog or layout that takes ownership.
 */
#include "widgets/common/form_dialog_frame.h"

#include "widgets/common/loading_button.h"

#include <QPushButton>
#include <QWidget>

FormDialogFrame FormDialogFrame::make(const QString &cancelText, const QString &saveText)
{
    FormDialogFrame frame{new QWidget, new QPushButton(cancelText), new LoadingButton(saveText)};
    styleButtons(frame.cancel, QStringLiteral("cancel"), frame.save, QStringLiteral("save"));
    return frame;
}

void FormDialogFrame::styleButtons(QPushButton *cancel, const QString &cancelName, QPushButton *save,
                                   const QString &saveName)
{
    cancel->setObjectName(cancelName);
    cancel->setProperty("variant", QStringLiteral("text"));
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter would then
    // press one.
    cancel->setAutoDefault(false);
    save->setObjectName(saveName);
    save->setAutoDefault(false);
}
