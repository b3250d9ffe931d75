#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "controllers/plans/portal_login_rules.h"
#include "models/plans/convenio.h"
#include "models/plans/convenio_password.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class UserProfileProvider;

// The state and the save of the three portal-login forms: the manager's
// add-or-edit dialog (with its plan choice), and the plan details' add and
// edit dialogs. Each dialog owns one.
//
//     auto *form = new PortalLoginFormController(PortalLoginRules::Form::Manager, profiles, login, this);
//     form->loadPlans();                               // the manager's plan choice
//     connect(form, &PortalLoginFormController::finished, this, [this](bool saved) { done(saved); });
//     form->save(draft);
//
// The private flag starts on for a new login and, for a login being
// changed, on exactly when it has an owner; the user id sent follows
// PortalLoginRules::sentUserId. One save at a time: a save asked for while
// one runs sends nothing. A finished save (taken or refused) reports its
// message and then finished(); the dialogs close on it. A save that cannot
// start (no profile, a login without plan) reports why and leaves the
// dialog open.
class PortalLoginFormController : public QObject {
    Q_OBJECT
public:
    using PlansState = Load::State;

    // `login` is the login to change; none adds one (the plan details' edit
    // form always changes one).
    PortalLoginFormController(PortalLoginRules::Form form, UserProfileProvider *profiles,
                              std::optional<ConvenioPassword> login, QObject *parent = nullptr);

    PortalLoginRules::Form form() const { return m_form; }
    bool isEditing() const { return m_login.has_value(); }
    const std::optional<ConvenioPassword> &login() const { return m_login; }

    // The switch "Senha Privada" is offered to the signed-in user.
    bool offersPrivacySwitch() const;
    bool isPrivate() const { return m_private; }
    void setPrivate(bool isPrivate);

    // The manager's plan choice: every plan, in the reply's order. Idle
    // until asked; a failed load keeps the plans of the last one.
    void loadPlans();
    PlansState plansState() const { return m_plans.state(); }
    // The plans' failed load, in its text form.
    const QString &error() const { return m_plans.error(); }
    const QList<Convenio> &plans() const { return m_plans.value(); }

    // Sends the login as typed (texts are not trimmed), with the private
    // flag and the user id of the form's rule. The plan details' edit takes
    // the plan of the login being changed, whatever the draft says.
    void save(ConvenioPasswordDraft draft);
    bool isSaving() const { return m_saving; }

Q_SIGNALS:
    // The plans, the private flag or the saving flag.
    void changed();
    void feedback(const Feedback &message);
    // A save got its answer: taken (true) or refused (false).
    void finished(bool saved);

private:
    QCoro::Task<> fetchPlans();
    QCoro::Task<> send(ConvenioPasswordDraft draft, int ownId);

    PortalLoginRules::Form m_form;
    UserProfileProvider *m_profiles;
    std::optional<ConvenioPassword> m_login;
    bool m_private = true;
    bool m_saving = false;
    Loadable<QList<Convenio>> m_plans{PlansState::Idle, Load::OnFailure::Keep};
};
