/*
 * Pure functions over a login, a role and a form, with no state of their own, so a caller passes
 * the current profile's values at each call.
 */
#include "controllers/plans/portal_login_rules.h"

namespace PortalLoginRules {

namespace {

bool isEditor(std::optional<UserRole> role)
{
    return role == UserRole::admin || role == UserRole::gerente || role == UserRole::coordenador;
}

} // namespace

bool canManage(const ConvenioPassword &login, std::optional<int> userId, std::optional<UserRole> role, Place place)
{
    if (!userId)
        return false;
    // Ownership settles the matter before the role is looked at: an admin with id 7 gets false for
    // a login owned by 9.
    if (login.userId)
        return *login.userId == *userId;
    return isEditor(role) || (place == Place::PlanDetails && role == UserRole::master);
}

bool offersPrivacySwitch(std::optional<UserRole> role, Form form)
{
    switch (form) {
    case Form::Manager:
        return isEditor(role);
    case Form::PlanDetailsAdd:
        return isEditor(role) || role == UserRole::master;
    case Form::PlanDetailsEdit:
        return false;
    }
    return false;
}

std::optional<int> sentUserId(Form form, bool isPrivate, int ownId)
{
    // With own id 7, a public login sends 7, 0 or nothing, in the order of the cases; a private
    // one sends 7 in all three.
    switch (form) {
    case Form::Manager:
        return ownId;
    case Form::PlanDetailsAdd:
        return isPrivate ? ownId : 0;
    case Form::PlanDetailsEdit:
        return isPrivate ? std::optional<int>(ownId) : std::nullopt;
    }
    return ownId;
}

} // namespace PortalLoginRules
