/*
 * Sends an anonymous suggestion, one at a time: submit() answers blank text with a validation
 * message, and send() keeps m_sending set until the outcome is there.
 */
#include "controllers/suggestion_controller.h"

#include "controllers/load.h"

void SuggestionController::submit(const QString &text)
{
    if (m_sending)
        return;
    // Trimming serves only this test; the text is sent as typed, outer spaces included.
    if (text.trimmed().isEmpty()) {
        m_validation = QStringLiteral("Por favor, digite sua sugestão.");
        Q_EMIT changed();
        return;
    }
    m_validation.clear();
    send(text);
}

QCoro::Task<> SuggestionController::send(QString text)
{
    m_sending = true;
    Q_EMIT changed();
    auto sending = Load::run(this, m_service.submitAnonymousSuggestion(std::move(text)));
    const auto outcome = co_await std::move(sending);
    // Without an outcome no member is touched, m_sending included.
    if (!outcome)
        co_return;
    m_sending = false;
    Q_EMIT changed();
    if (outcome->failed()) {
        Q_EMIT feedback({QStringLiteral("Erro ao enviar sugestão: ") + outcome->error, Feedback::Error});
        co_return;
    }
    Q_EMIT feedback({QStringLiteral("Sugestão enviada com sucesso! Agradecemos sua contribuição."), Feedback::Success});
    Q_EMIT submitted();
}
