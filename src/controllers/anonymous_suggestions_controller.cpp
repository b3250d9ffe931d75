/*
 * Turns each load of the suggestions into an end state of Failed, Empty or Loaded, with changed()
 * emitted before the request and again once its result is in.
 */
#include "controllers/anonymous_suggestions_controller.h"

void AnonymousSuggestionsController::refresh()
{
    m_state = State::Loading;
    m_error.clear();
    Q_EMIT changed();
    load();
}

QCoro::Task<> AnonymousSuggestionsController::load()
{
    auto loading = Load::latest(this, m_loads, m_service.getAnonymousSuggestions());
    auto outcome = co_await std::move(loading);
    // Without an outcome there is nothing to apply, so state stays untouched.
    if (!outcome)
        co_return;
    if (outcome->failed()) {
        // Shown in place of the list ("Erro ao carregar sugestões: …").
        m_suggestions.clear();
        m_error = outcome->error;
        m_state = State::Failed;
    } else {
        m_suggestions = std::move(*outcome->value);
        m_state = m_suggestions.isEmpty() ? State::Empty : State::Loaded;
    }
    Q_EMIT changed();
}
