#include "controllers/polls/poll_editor_controller.h"

#include "controllers/write.h"
#include "providers/user_profile_provider.h"
#include "utils/api_constants.h"

PollEditorController::PollEditorController(UserProfileProvider *profiles, std::optional<Poll> poll, QObject *parent)
    : QObject(parent), m_profiles(profiles), m_poll(std::move(poll)), m_service(ApiConstants::baseUrl()),
      m_clock([] { return QDateTime::currentDateTime(); })
{
    if (m_poll) {
        m_question = m_poll->question;
        for (const PollOption &option : m_poll->options)
            m_options.append({option.optionText, option.isCustom});
        m_expiresAt = m_poll->expiresAt;
    }
    while (m_options.size() < minOptions)
        m_options.append(PollOptionDraft());
}

void PollEditorController::setOptionText(int index, const QString &text)
{
    if (index >= 0 && index < m_options.size())
        m_options[index].text = text;
}

void PollEditorController::setOptionCustom(int index, bool custom)
{
    if (index < 0 || index >= m_options.size() || m_options.at(index).isCustom == custom)
        return;
    m_options[index].isCustom = custom;
    Q_EMIT changed();
}

void PollEditorController::addOption()
{
    if (!canAddOption())
        return;
    m_options.append(PollOptionDraft());
    Q_EMIT changed();
}

void PollEditorController::removeOption(int index)
{
    if (!canRemoveOption() || index < 0 || index >= m_options.size())
        return;
    m_options.removeAt(index);
    Q_EMIT changed();
}

void PollEditorController::pickExpiryDay(QDate day)
{
    if (!day.isValid())
        return;
    const QDateTime at = now();
    QDateTime picked;
    if (day == at.date()) {
        // The current time would make a poll that is over as soon as it is made.
        picked = QDateTime(day, QTime(23, 59, 59));
    } else {
        picked = QDateTime(day, QTime(at.time().hour(), at.time().minute()));
    }
    if (m_expiresAt && *m_expiresAt == picked)
        return;
    m_expiresAt = picked;
    Q_EMIT changed();
}

void PollEditorController::clearExpiry()
{
    if (!m_expiresAt)
        return;
    m_expiresAt.reset();
    Q_EMIT changed();
}

void PollEditorController::submit()
{
    if (m_submitting)
        return;
    m_questionMissing = m_question.isEmpty();
    Q_EMIT changed();
    if (m_questionMissing)
        return;
    const std::optional<UserProfile> profile = m_profiles ? m_profiles->userProfile() : std::nullopt;
    if (!profile) {
        Q_EMIT feedback({QStringLiteral("Erro: Usuário não autenticado."), Feedback::Error});
        return;
    }
    QList<PollOptionDraft> options;
    for (const PollOptionDraft &option : m_options) {
        const QString text = option.text.trimmed();
        if (!text.isEmpty())
            options.append({text, option.isCustom});
    }
    if (options.size() < minOptions) {
        Q_EMIT feedback({QStringLiteral("A enquete deve ter pelo menos duas opções válidas."), Feedback::Warning});
        return;
    }
    send(profile->id, std::move(options));
}

QCoro::Task<> PollEditorController::send(int authorId, QList<PollOptionDraft> options)
{
    m_submitting = true;
    Q_EMIT changed();
    auto task = m_poll ? m_service.updatePoll(m_expiresAt, std::move(options), m_poll->id, m_question)
                       : m_service.createPoll(authorId, m_expiresAt, std::move(options), m_question);
    auto sending = Load::write(this, std::move(task), {.failure = QStringLiteral("Falha ao criar enquete: ")}, [this] {
        m_submitting = false;
        Q_EMIT changed();
    });
    if (co_await std::move(sending))
        Q_EMIT saved();
}
