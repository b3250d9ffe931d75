/*
 * Runs the saves of the portal login forms and loads the plans to choose from. save() checks what
 * the form needs and completes the draft; send() then picks the user id through PortalLoginRules
 * and lets sendLogin() add or update. The profile is read from the provider at each use, not kept,
 * so a change of profile counts from the next call.
 */
#include "controllers/plans/portal_login_form_controller.h"

#include "controllers/write.h"
#include "providers/user_profile_provider.h"
#include "services/plans/convenio_password_service.h"
#include "services/convenio_service.h"
#include "utils/api_constants.h"

using PortalLoginRules::Form;

namespace {

// The login id selects update or addition. An update passes a missing user id on as missing, while
// an addition needs a number.
QCoro::Task<void> sendLogin(std::optional<int> loginId, ConvenioPasswordDraft draft, std::optional<int> userId)
{
    const ConvenioPasswordService service;
    if (loginId) {
        co_await service.updatePassword(*loginId, std::move(draft), userId);
        co_return;
    }
    // The add rules always name a user (the plan details' public login: 0).
    co_await service.addPassword(std::move(draft), userId.value_or(0));
}

} // namespace

PortalLoginFormController::PortalLoginFormController(Form form, UserProfileProvider *profiles,
                                                     std::optional<ConvenioPassword> login, QObject *parent)
    : QObject(parent), m_form(form), m_profiles(profiles), m_login(std::move(login))
{
    if (m_login)
        m_private = !m_login->isPublic();
}

bool PortalLoginFormController::offersPrivacySwitch() const
{
    // Without a profile the role stays empty, which matches no role in the rules, so the switch is
    // not offered.
    std::optional<UserRole> role;
    if (m_profiles && m_profiles->userProfile())
        role = m_profiles->userProfile()->cargo;
    return PortalLoginRules::offersPrivacySwitch(role, m_form);
}

void PortalLoginFormController::setPrivate(bool isPrivate)
{
    // An unchanged value emits nothing, so a switch that is set again while drawing on changed()
    // starts no loop.
    if (isPrivate == m_private)
        return;
    m_private = isPrivate;
    Q_EMIT changed();
}

void PortalLoginFormController::loadPlans() { fetchPlans(); }

QCoro::Task<> PortalLoginFormController::fetchPlans()
{
    m_plans.begin();
    Q_EMIT changed();
    const ConvenioService service(ApiConstants::baseUrl());
    auto loading = m_plans.load(this, service.fetchConvenios());
    if (!co_await std::move(loading))
        co_return;
    Q_EMIT changed();
}

void PortalLoginFormController::save(ConvenioPasswordDraft draft)
{
    if (m_saving)
        return;
    const std::optional<UserProfile> profile = m_profiles ? m_profiles->userProfile() : std::nullopt;
    if (!profile) {
        Q_EMIT feedback({m_form == Form::Manager ? QStringLiteral("Erro: Perfil do usuário não encontrado.")
                                                 : QStringLiteral("Erro: Usuário não autenticado."),
                         Feedback::Plain});
        return;
    }
    if (m_form == Form::PlanDetailsEdit) {
        if (!m_login || !m_login->convenioId) {
            Q_EMIT feedback({QStringLiteral("Erro: ID do convênio não encontrado."), Feedback::Error});
            return;
        }
        // From here on the draft's own plan no longer counts, so an edit cannot move the login to
        // another plan.
        draft.convenioId = m_login->convenioId;
    }
    // The controller's flag replaces the draft's, and send() derives the user id from the same
    // flag, so the two agree.
    draft.isPrivate = m_private;
    send(std::move(draft), profile->id);
}

QCoro::Task<> PortalLoginFormController::send(ConvenioPasswordDraft draft, int ownId)
{
    // Set before the first wait, so a save() called while this one runs returns at its check.
    m_saving = true;
    Q_EMIT changed();
    const bool editing = isEditing();
    const std::optional<int> loginId = editing ? std::optional<int>(m_login->id) : std::nullopt;
    const std::optional<int> userId = PortalLoginRules::sentUserId(m_form, m_private, ownId);
    auto sending = Load::write(
        this, sendLogin(loginId, std::move(draft), userId),
        {.failure = editing ? QStringLiteral("Erro ao atualizar senha: ") : QStringLiteral("Erro ao adicionar senha: "),
         .success = editing ? QStringLiteral("Senha atualizada com sucesso!")
                            : QStringLiteral("Senha adicionada com sucesso!")},
        [this] {
            m_saving = false;
            Q_EMIT changed();
        });
    const auto sent = co_await std::move(sending);
    // The controller may have been destroyed during the wait; its signal is emitted only when it
    // still exists.
    if (!sent.ownerGone())
        Q_EMIT finished(bool(sent));
}
