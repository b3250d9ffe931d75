#pragma once

#include "widgets/common/standard_dialog.h"

class UserProfileProvider;

class AddAvisoController;
class ChoiceField;
class LoadingButton;
class QPushButton;
class TextField;
class ThinProgressBar;

// The form "Adicionar Novo Aviso": title, subtitle, the type ("Informativo"
// or "Alerta") and, optionally, a notice of the news board to link (the
// first 100 of its first page). "Adicionar" sends it as the signed-in user
// and closes the dialog accepted once the alert was saved; a failure is
// shown in red and the form keeps what was typed. "Cancelar" closes it
// without a result.
//
//     DialogRunner::open(new AddAvisoDialog(profiles, this), this, [this](int result) { ... }, true);
class AddAvisoDialog : public StandardDialog {
    Q_OBJECT
public:
    explicit AddAvisoDialog(UserProfileProvider *profiles, QWidget *parent = nullptr);

    AddAvisoController *controller() const { return m_controller; }
    TextField *titleField() const { return m_title; }
    TextField *subtitleField() const { return m_subtitle; }
    ChoiceField *typeField() const { return m_type; }
    ChoiceField *noticeField() const { return m_notice; }
    ThinProgressBar *noticesProgress() const { return m_noticesProgress; }
    QPushButton *cancelButton() const { return m_cancel; }
    LoadingButton *addButton() const { return m_add; }

private:
    struct Frame;
    AddAvisoDialog(Frame frame, UserProfileProvider *profiles, QWidget *parent);
    void submit();
    void showNotices();
    void showSaving(bool saving);

    AddAvisoController *m_controller;
    TextField *m_title;
    TextField *m_subtitle;
    ChoiceField *m_type;
    ThinProgressBar *m_noticesProgress;
    ChoiceField *m_notice;
    QPushButton *m_cancel;
    LoadingButton *m_add;
};
