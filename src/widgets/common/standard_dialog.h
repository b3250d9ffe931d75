#pragma once

#include "widgets/common/rounded_dialog.h"

#include <QList>

class QLabel;
class QScrollArea;
class QToolButton;

// The common frame of form dialogs: a grey header with the title and a close
// button ("Fechar"), the content in a scrolling body, and, when there are
// actions, a divider and the action buttons aligned to the right (they wrap
// when the dialog is narrow). At most `maxWidth` wide (callers give 500), as
// tall as the content needs and no taller than the window allows; a long
// form scrolls while the header and the actions stay.
//
//     auto *save = new QPushButton(QStringLiteral("Salvar"));
//     StandardDialog dialog(QStringLiteral("Editar Unidade"), form, {cancel, save}, 500, true, this);
//     connect(save, &QPushButton::clicked, &dialog, &QDialog::accept);
//     if (dialog.exec() == QDialog::Accepted) ...
//
// The close button rejects the dialog. `framed` is kept for the callers that
// give it; every caller gives true, the only frame there is.
//
// The keyboard: the form opens with it in its first field, as every dialog
// does (OpeningFocus); the close button never takes it first, so what the
// person types at once lands in the form and a space never closes it. Tab
// visits the controls in their visual order: the content, the actions, the
// close button, round again; the scrolling body is no stop of its own. No
// button is the default one: Enter in a field presses none, and in a form
// of several fields sends nothing (FormEnter); a focused button takes Enter
// and space.
class StandardDialog : public RoundedDialog {
    Q_OBJECT
public:
    StandardDialog(const QString &title, QWidget *content, const QList<QWidget *> &actions, int maxWidth = 500,
                   bool framed = true, QWidget *parent = nullptr);

    QString title() const;
    QWidget *content() const { return m_content; }
    QToolButton *closeButton() const { return m_close; }
    // Null when the dialog has no actions.
    QWidget *actionBar() const { return m_actionBar; }
    QWidget *divider() const { return m_divider; }

    void setVisible(bool visible) override;

protected:
    int preferredHeight(int width) const override;

private:
    QLabel *m_title;
    QWidget *m_content;
    QScrollArea *m_body;
    QToolButton *m_close;
    QWidget *m_divider = nullptr;
    QWidget *m_actionBar = nullptr;
    QWidget *m_header;
};
