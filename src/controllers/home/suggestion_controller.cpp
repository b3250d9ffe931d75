/*
 * Checks a suggestion, then sends it in a coroutine; m_sending covers the send and blocks a second
 * submit().
 */
#include "controllers/home/suggestion_controller.h"

#include "controllers/write.h"

void SuggestionController::submit(const QString &text)
{
    if (m_sending)
        return;
    // Only the check trims: "  oi " passes and is sent with its spaces.
    if (text.trimmed().isEmpty()) {
        m_validation = QStringLiteral("Por favor, digite sua sugestão.");
        Q_EMIT changed();
        return;
    }
    // No changed() is needed here: send() runs up to its first co_await within this call and emits
    // it.
    m_validation.clear();
    send(text);
}

QCoro::Task<> SuggestionController::send(QString text)
{
    m_sending = true;
    Q_EMIT changed();
    auto sending = Load::write(this, m_service.submitAnonymousSuggestion(std::move(text)),
                               {.failure = QStringLiteral("Erro ao enviar sugestão: "),
                                .success = QStringLiteral("Sugestão enviada com sucesso! Agradecemos sua contribuição.")},
                               [this] {
                                   m_sending = false;
                                   Q_EMIT changed();
                               });
    if (co_await std::move(sending))
        Q_EMIT submitted();
}
