/*
 * Backs the alert form with two separate flows: a single load of the notices that can be linked,
 * and a save that submit() vets and send() carries out. Each flow is a coroutine that stops early
 * when its wait yields nothing usable. The saving flag joins the two halves of a save: submit()
 * reads it to turn away a second one, send() raises it before the request, and the callback given
 * to the write lowers it.
 */
#include "controllers/home/add_aviso_controller.h"

#include "controllers/write.h"
#include "providers/user_profile_provider.h"
#include "services/home/aviso_service.h"
#include "utils/api_constants.h"

#include <QDebug>

namespace {
const QString kSaveError = QStringLiteral("Erro ao criar aviso: ");
} // namespace

AddAvisoController::AddAvisoController(UserProfileProvider *profiles, QObject *parent)
    : QObject(parent), m_profiles(profiles)
{
}

void AddAvisoController::loadNotices()
{
    // A failed load has also left Idle, so calling again after a failure does not retry.
    if (m_notices.state() != Load::State::Idle)
        return;
    fetchNotices();
}

QCoro::Task<> AddAvisoController::fetchNotices()
{
    m_notices.begin();
    Q_EMIT noticesChanged();
    auto loading = m_notices.load(this, NoticeService::fetchNotices(1, 100));
    if (!co_await std::move(loading))
        co_return;
    // A picker without notices still lets the alert be saved: the failure
    // is only logged.
    if (m_notices.hasFailed())
        qDebug().noquote() << QStringLiteral("Erro ao carregar notícias para vincular: ") + m_notices.error();
    Q_EMIT noticesChanged();
}

void AddAvisoController::submit(QString title, QString subtitle, QString type, std::optional<int> noticeId)
{
    if (m_saving)
        return;
    // The provider is held by a QPointer, so one that was destroyed ends in the same branch as a
    // missing profile.
    const std::optional<UserProfile> profile = m_profiles ? m_profiles->userProfile() : std::nullopt;
    if (!profile) {
        Q_EMIT feedback({kSaveError + QStringLiteral("nenhum usuário conectado. Entre novamente."), Feedback::Error});
        return;
    }
    send(std::move(title), std::move(subtitle), std::move(type), noticeId, profile->id);
}

QCoro::Task<> AddAvisoController::send(QString title, QString subtitle, QString type, std::optional<int> noticeId,
                                       int authorId)
{
    // The task runs at once up to its first wait, so the flag is up before submit() returns.
    setSaving(true);
    const AvisoService service(ApiConstants::baseUrl());
    auto saving = Load::write(
        this, service.createAviso(std::move(title), std::move(subtitle), std::move(type), noticeId, authorId),
        {.failure = kSaveError}, [this] { setSaving(false); });
    if (co_await std::move(saving))
        Q_EMIT saved();
}

void AddAvisoController::setSaving(bool saving)
{
    if (saving == m_saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged(saving);
}
