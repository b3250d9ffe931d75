#pragma once

#include "controllers/admin/assign_function_controller.h"
#include "models/usuario_perfil_model.h"
#include "widgets/common/app_alert_dialog.h"

#include <functional>

class LoadStateView;
class LoadingButton;
class QComboBox;
class QPushButton;

// "Atribuir Função para <nome>": a department, then one of its job
// functions, saved as the user's function. It shows nothing of the user's
// current department or function. Once the backend took the function the
// dialog closes (accepted) and then runs `onSuccess`; "Cancelar" closes it
// without saving. A press outside does not close it.
//
//     auto *dialog = new AssignFunctionDialog(user, [this] { m_users->functionAssigned(); }, this);
//     DialogRunner::open(dialog, this, [](int) {});
class AssignFunctionDialog : public AppAlertDialog {
    Q_OBJECT
public:
    AssignFunctionDialog(const UserProfile &user, std::function<void()> onSuccess, QWidget *parent = nullptr);

    AssignFunctionController *controller() const { return m_controller; }
    QComboBox *departamentoField() const { return m_departamentos; }
    QComboBox *funcaoField() const { return m_funcoes; }
    LoadingButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    // The text in place of a drop-down, or empty while the drop-down (or
    // the ring) is shown.
    QString departamentosText() const;
    QString funcoesText() const;
    bool departamentosLoading() const;
    bool funcoesLoading() const;

private:
    // The widgets the frame is built around.
    struct Parts {
        // Where the two areas go: each shows its ring, its text or its drop-down.
        QWidget *departamentosHost;
        QWidget *funcoesHost;
        QWidget *content;
        QPushButton *cancel;
        LoadingButton *save;
    };
    static Parts makeParts();
    AssignFunctionDialog(const UserProfile &user, std::function<void()> onSuccess, Parts parts, QWidget *parent);
    void redraw();

    AssignFunctionController *m_controller;
    std::function<void()> m_onSuccess;
    QComboBox *m_departamentos;
    LoadStateView *m_departamentosArea;
    QComboBox *m_funcoes;
    LoadStateView *m_funcoesArea;
    QPushButton *m_cancel;
    LoadingButton *m_save;
};
