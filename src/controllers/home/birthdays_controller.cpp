/*
 * Runs three flows for the birthdays card: the month's list, the lookup of one profile, and the
 * sending of a message, which ends by loading the month again. The public methods only check or
 * forward, and private coroutines do the waiting. Each coroutine changes its state first, signals
 * it, and signals again once a result has landed.
 */
#include "controllers/home/birthdays_controller.h"

#include "controllers/shared_reads.h"
#include "controllers/write.h"
#include "providers/user_profile_provider.h"
#include "services/shell/auth_service.h"

#include <utility>

BirthdaysController::BirthdaysController(UserProfileProvider *profiles, QObject *parent)
    : QObject(parent), m_profiles(profiles)
{
}

void BirthdaysController::load() { fetchBirthdays(); }

QCoro::Task<> BirthdaysController::fetchBirthdays()
{
    m_birthdays.begin();
    Q_EMIT changed();
    // Taking the pointer and clearing it in one step makes the shared reply serve one load only.
    // If the shared reads were destroyed meanwhile, the pointer is null and the service is asked.
    SharedReads *shared = std::exchange(m_shared, nullptr);
    auto loading = m_birthdays.load(this, shared ? shared->birthdays() : m_service.fetchBirthdays());
    if (!co_await std::move(loading))
        co_return;
    Q_EMIT changed();
}

void BirthdaysController::lookUpProfile(int userId) { fetchProfile(userId); }

QCoro::Task<> BirthdaysController::fetchProfile(int userId)
{
    // The whole lookup is replaced, so no profile or error of an earlier colleague remains under
    // the new id.
    m_lookup = ProfileLookup{userId, ProfileLookup::State::Loading, std::nullopt, QString()};
    Q_EMIT profileLookupChanged();
    auto loading = Load::latest(this, m_lookups, AuthService::getUserProfile(userId));
    auto outcome = co_await std::move(loading);
    // After lookups of 4 and then 9, the reply for 4 ends here, and m_lookup keeps describing user
    // 9.
    if (!outcome)
        co_return;
    if (outcome->failed()) {
        m_lookup.state = ProfileLookup::State::Failed;
        m_lookup.error = outcome->error;
    } else {
        m_lookup.state = ProfileLookup::State::Loaded;
        m_lookup.profile = std::move(outcome->value);
    }
    Q_EMIT profileLookupChanged();
}

void BirthdaysController::sendCongratulations(int toUserId, QString message)
{
    const std::optional<UserProfile> sender = m_profiles ? m_profiles->userProfile() : std::nullopt;
    if (!sender) {
        Q_EMIT feedback({QStringLiteral("Erro: Usuário não autenticado."), Feedback::Error});
        return;
    }
    send(toUserId, sender->id, std::move(message));
}

QCoro::Task<> BirthdaysController::send(int toUserId, int fromUserId, QString message)
{
    setSending(true);
    auto sending = Load::write(this, m_service.sendCongratulations(toUserId, fromUserId, std::move(message)),
                               {.failure = QStringLiteral("Erro ao enviar mensagem: ")}, [this] { setSending(false); });
    if (!co_await std::move(sending))
        co_return;
    Q_EMIT congratulationsSent(toUserId);
    Q_EMIT feedback({QStringLiteral("Mensagem enviada com sucesso!"), Feedback::Success});
    // Reached only after a successful send, so a failure leaves the month's list untouched.
    load();
}

void BirthdaysController::setSending(bool sending)
{
    if (sending == m_sending)
        return;
    m_sending = sending;
    Q_EMIT sendingChanged(sending);
}

void BirthdaysController::shareFirstLoad(SharedReads *reads) { m_shared = reads; }
