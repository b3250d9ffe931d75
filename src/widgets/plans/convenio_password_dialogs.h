#pragma once

#include "controllers/plans/portal_login_form_controller.h"
#include "models/plans/convenio_password.h"
#include "widgets/common/standard_dialog.h"

#include <QFrame>
#include <QString>

class LoadingButton;
class QLabel;
class QPushButton;
class SwitchButton;
class TextField;
class QVBoxLayout;
class UserProfileProvider;

// The pieces of the insurers' portal logins that both the password manager
// and a plan's details use: the copyable row of a login's value, the five
// fields of a login, and the plan details' two dialogs.

// One value of a login, "<label>: <value>" and a small copy icon. A secret
// value that is not revealed reads "••••••••". A click puts the value itself
// on the clipboard (also while masked) and emits copied() with "<label>
// copiado para a área de transferência!" for the host's snack bar.
//
//     auto *row = new CopyableInfoRow(QStringLiteral("Senha"), login.password, true, controller->passwordsShown());
//     connect(row, &CopyableInfoRow::copied, this, [this](const QString &m) { SnackBar::show(this, m, Kind::Success); });
class CopyableInfoRow : public QFrame {
    Q_OBJECT
public:
    static inline const QString mask = QStringLiteral("••••••••");

    CopyableInfoRow(const QString &label, const QString &value, bool secret, bool revealed, QWidget *parent = nullptr);

    // What a row shows for `value`.
    static QString shownValue(const QString &value, bool secret, bool revealed);

    QString label() const { return m_label; }
    QString value() const { return m_value; }
    QLabel *valueLabel() const { return m_shown; }

Q_SIGNALS:
    void copied(const QString &message);

private:
    QString m_label;
    QString m_value;
    QLabel *m_shown;
};

// The five fields of a login, 16 px apart: "Login/Usuário" and "Senha"
// (both required: "Campo obrigatório"; a text of spaces counts), then
// "Descrição (Opcional)", "Link do Autorizador (Opcional)" and "Código da
// Operadora (Opcional)". The password is hidden, with an eye to show it.
class PortalLoginFields : public QWidget {
    Q_OBJECT
public:
    explicit PortalLoginFields(QWidget *parent = nullptr);

    // The login's texts; an absent description, link or code as "".
    void fill(const ConvenioPassword &login);
    // Shows the required fields' texts; true when both are filled.
    bool validate();
    // The texts as typed, not trimmed; no plan.
    ConvenioPasswordDraft draft() const;

    // "Senha Privada", its line under it and the switch (object name
    // "privateSwitch", set to `on`) at the end, added to `column`.
    static SwitchButton *addPrivacyRow(QVBoxLayout *column, const QString &line, bool on);

    TextField *loginField() const { return m_login; }
    TextField *passwordField() const { return m_password; }
    TextField *descriptionField() const { return m_description; }
    TextField *linkField() const { return m_link; }
    TextField *operatorCodeField() const { return m_operatorCode; }

private:
    TextField *m_login;
    TextField *m_password;
    TextField *m_description;
    TextField *m_link;
    TextField *m_operatorCode;
};

// A new login for one plan, from its details ("Nova Senha - <plan>"), 400 px
// wide. Admin, gerente, coordenador and master get the switch "Senha
// Privada" ("Se desmarcado, será visível a todos."), on at the start; the
// login goes out with the user's own id when private, 0 when public.
// "Adicionar" shows a ring and is disabled while the login is sent. It
// closes accepted once the backend took the login, rejected when it
// refused (the message says why); "Cancelar" closes it without a result.
class AddConvenioPasswordDialog : public StandardDialog {
    Q_OBJECT
public:
    AddConvenioPasswordDialog(QString convenioId, const QString &convenioName, UserProfileProvider *profiles,
                              QWidget *parent = nullptr);

    PortalLoginFormController *controller() const { return m_controller; }
    PortalLoginFields *fields() const { return m_fields; }
    // Null for users who are not offered it.
    SwitchButton *privateSwitch() const { return m_switch; }
    QPushButton *cancelButton() const { return m_cancel; }
    LoadingButton *saveButton() const { return m_save; }

private:
    struct Frame;
    AddConvenioPasswordDialog(Frame frame, QString convenioId, const QString &convenioName,
                              UserProfileProvider *profiles, QWidget *parent);
    void submit();

    QString m_convenioId;
    PortalLoginFormController *m_controller;
    PortalLoginFields *m_fields;
    SwitchButton *m_switch = nullptr;
    QPushButton *m_cancel;
    LoadingButton *m_save;
};

// A change of one login, from a plan's details ("Editar Senha - <plan>"),
// 400 px wide, without a private switch: the login keeps being private
// (sent with the user's own id) or public (sent without user id). "Salvar"
// reads "Salvando..." and is disabled while the change is sent. It closes
// once the backend answered: accepted when it took the change.
class EditPasswordDialog : public StandardDialog {
    Q_OBJECT
public:
    EditPasswordDialog(ConvenioPassword login, UserProfileProvider *profiles, QWidget *parent = nullptr);

    PortalLoginFormController *controller() const { return m_controller; }
    PortalLoginFields *fields() const { return m_fields; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }

private:
    struct Frame;
    EditPasswordDialog(Frame frame, ConvenioPassword login, UserProfileProvider *profiles, QWidget *parent);
    void submit();

    PortalLoginFormController *m_controller;
    PortalLoginFields *m_fields;
    QPushButton *m_cancel;
    QPushButton *m_save;
};

// Shows a form controller's messages over `dialog` and closes it when the
// save got its answer. Shared by the login dialogs.
void closeOnFinish(QDialog *dialog, PortalLoginFormController *controller);
