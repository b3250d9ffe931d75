/*
 * Creates an aviso in the signed-in user's name and loads the notices it can be linked to. Each
 * request runs in a coroutine that is started without being awaited, so it watches the controller
 * through a QPointer. A failed save is told to the user as feedback, while a failed list load is
 * only logged and leaves the list empty.
 */
#include "controllers/add_aviso_controller.h"

#include "providers/user_profile_provider.h"
#include "services/aviso_service.h"
#include "services/errors.h"
#include "services/noticias_service.h"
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
    // The flag stays set after a failure too, so a second call does not ask again.
    if (m_noticesRequested)
        return;
    m_noticesRequested = true;
    fetchNotices();
}

QCoro::Task<> AddAvisoController::fetchNotices()
{
    QPointer<AddAvisoController> self(this);
    m_noticesLoading = true;
    Q_EMIT noticesChanged();
    QList<Notice> notices;
    try {
        NoticePage page = co_await NoticeService::fetchNotices(1, 100);
        notices = std::move(page.notices);
    } catch (const std::exception &e) {
        qDebug().noquote() << QStringLiteral("Erro ao carregar notícias para vincular: ") + errorText(e);
    }
    // The controller may have been destroyed during the wait; its members and signals may be used
    // only past this test.
    if (!self)
        co_return;
    m_notices = std::move(notices);
    m_noticesLoading = false;
    Q_EMIT noticesChanged();
}

void AddAvisoController::submit(QString title, QString subtitle, QString type, std::optional<int> noticeId)
{
    if (m_saving)
        return;
    // Read at the moment of submitting, so the author is whoever is signed in then. A null
    // provider counts as nobody signed in.
    const std::optional<UserProfile> profile = m_profiles ? m_profiles->userProfile() : std::nullopt;
    if (!profile) {
        Q_EMIT feedback({kSaveError + QStringLiteral("nenhum usuário conectado. Entre novamente."), Feedback::Error});
        return;
    }
    send(std::move(title), std::move(subtitle), std::move(type), noticeId, profile->id);
}

// The texts are taken by value because the coroutine outlives the call that started it.
QCoro::Task<> AddAvisoController::send(QString title, QString subtitle, QString type, std::optional<int> noticeId,
                                       int authorId)
{
    QPointer<AddAvisoController> self(this);
    setSaving(true);
    std::optional<QString> error;
    try {
        const AvisoService service(ApiConstants::baseUrl());
        co_await service.createAviso(std::move(title), std::move(subtitle), std::move(type), noticeId, authorId);
    } catch (const std::exception &e) {
        error = errorText(e);
    }
    if (!self)
        co_return;
    // Lowered before the result is told, so a slot that submits again at once is not turned away.
    setSaving(false);
    if (error)
        Q_EMIT feedback({kSaveError + *error, Feedback::Error});
    else
        Q_EMIT saved();
}

void AddAvisoController::setSaving(bool saving)
{
    if (saving == m_saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged(saving);
}
