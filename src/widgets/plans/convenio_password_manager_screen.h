#pragma once

#include "models/plans/convenio_password.h"
#include "widgets/common/standard_dialog.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class ChoiceField;
class ConvenioPasswordManagerController;
class LoadStateView;
class PortalLoginFields;
class PortalLoginFormController;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class SwitchButton;
class UserProfileProvider;

// The insurers' portal logins of the signed-in user ("Gerenciador de Senhas
// de Convênios"), a full screen pushed without a value: the public logins
// and the user's private ones, each on a card with its values copied by a
// click, the passwords masked until the eye in the bar shows them, the
// authoriser portal opened from the card, and for the logins the user may
// manage an edit and a delete button. The floating "+" adds a login.
//
//     Navigator::of(this)->pushNamed(Routes::convenioPasswords);
//
// The list loads once the screen has been drawn, and again after every
// saved change, a deletion and the refresh button.
class ConvenioPasswordManagerScreen : public QWidget {
    Q_OBJECT
public:
    explicit ConvenioPasswordManagerScreen(UserProfileProvider *profiles, QWidget *parent = nullptr);

    ConvenioPasswordManagerController *controller() const { return m_controller; }
    QToolButton *eyeButton() const { return m_eye; }
    QToolButton *refreshButton() const { return m_refresh; }
    QToolButton *addButton() const { return m_add; }

    // The add dialog (no login) or the edit dialog of `login`; a press
    // outside closes it without saving.
    void showAddEditPasswordDialog(std::optional<ConvenioPassword> login = std::nullopt);
    // "Confirmar Exclusão" for `login`; "Excluir" deletes it and the dialog
    // stays until the answer.
    void showDeleteConfirmationDialog(const ConvenioPassword &login);

private:
    void draw();
    void buildList();
    void fillList();
    QWidget *buildCard(const ConvenioPassword &login);

    UserProfileProvider *m_profiles;
    ConvenioPasswordManagerController *m_controller;
    QToolButton *m_eye = nullptr;
    QToolButton *m_refresh = nullptr;
    QToolButton *m_add = nullptr;
    LoadStateView *m_body = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_list = nullptr;
};

// Adds a login ("Adicionar Nova Senha") or changes one ("Editar Senha") in
// the manager: the plan ("Convênio", every plan), for admin, gerente and
// coordenador the switch "Senha Privada" ("Visível apenas para você."), and
// the login's five fields. The login goes out with the signed-in user's id
// and the private flag. "Adicionar"/"Salvar" is disabled while it is sent;
// the dialog closes once the backend answered, accepted when it took it.
class AddPasswordDialog : public StandardDialog {
    Q_OBJECT
public:
    AddPasswordDialog(UserProfileProvider *profiles, std::optional<ConvenioPassword> passwordToEdit,
                      QWidget *parent = nullptr);

    PortalLoginFormController *controller() const { return m_controller; }
    // Null until the plans are loaded.
    ChoiceField *planField() const { return m_plan; }
    PortalLoginFields *fields() const { return m_fields; }
    // Null for users who are not offered it, and until the plans are loaded.
    SwitchButton *privateSwitch() const { return m_switch; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }

private:
    struct Frame;
    AddPasswordDialog(Frame frame, UserProfileProvider *profiles, std::optional<ConvenioPassword> passwordToEdit,
                      QWidget *parent);
    void drawPlans();
    void submit();

    PortalLoginFormController *m_controller;
    LoadStateView *m_pages;
    QWidget *m_form;
    ChoiceField *m_plan = nullptr;
    SwitchButton *m_switch = nullptr;
    PortalLoginFields *m_fields;
    QPushButton *m_cancel;
    QPushButton *m_save;
    bool m_formBuilt = false;
};
