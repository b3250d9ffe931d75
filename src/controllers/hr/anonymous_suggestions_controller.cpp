#include "controllers/hr/anonymous_suggestions_controller.h"

void AnonymousSuggestionsController::refresh() { load(); }

QCoro::Task<> AnonymousSuggestionsController::load()
{
    m_suggestions.begin();
    Q_EMIT changed();
    // A failure is shown in place of the list ("Erro ao carregar sugestões: …").
    auto loading = m_suggestions.load(this, m_service.getAnonymousSuggestions());
    if (!co_await std::move(loading))
        co_return;
    Q_EMIT changed();
}
