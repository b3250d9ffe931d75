#pragma once

#include "models/plans/convenio_password.h"
#include "models/usuario_cargo.h"

#include <optional>

// Who may do what with the insurers' portal logins, in the two places that
// show them: the password manager and a plan's details.
//
//     const bool edit = PortalLoginRules::canManage(login, profile.id, profile.cargo, PortalLoginRules::Place::Manager);
//     if (PortalLoginRules::offersPrivacySwitch(role, PortalLoginRules::Form::PlanDetailsAdd)) ...
//
// These decide what a screen offers; the backend decides again from the
// token what it takes.
namespace PortalLoginRules {

// Where a login is shown. The plan details also let `master` change public
// logins; the manager does not.
enum class Place { Manager, PlanDetails };

// The forms that write a login: the manager's add-or-edit dialog, and the
// plan details' add and edit dialogs.
enum class Form { Manager, PlanDetailsAdd, PlanDetailsEdit };

// The signed-in user may change and delete the login: its owner always; a
// public login (no owner) admin, gerente and coordenador, and in the plan
// details also master. Nobody without a profile (no user id).
bool canManage(const ConvenioPassword &login, std::optional<int> userId, std::optional<UserRole> role, Place place);

// The form offers the switch "Senha Privada": the manager to admin, gerente
// and coordenador; the plan details' add dialog also to master; the plan
// details' edit dialog to nobody.
bool offersPrivacySwitch(std::optional<UserRole> role, Form form);

// The user id a save sends for the signed-in user `ownId`: the manager always
// sends its own id (the private flag says the rest); the plan details' add
// sends the own id for a private login and 0 for a public one, the edit the
// own id or none (null) for a public one.
std::optional<int> sentUserId(Form form, bool isPrivate, int ownId);

} // namespace PortalLoginRules
