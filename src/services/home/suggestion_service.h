#pragma once

#include "models/home/anonymous_suggestion_model.h"

#include <QCoroTask>
#include <QList>

// The anonymous suggestion box; the base address is read at each call. A
// refused status is ApiException with the reply's `message` (or the
// operation's text); no connection is ApiException "Erro de conexão com o
// servidor: <erro>" without status; other failures pass unchanged.
class SuggestionService {
public:
    // POST /api/suggestions/anonymous {suggestion_text}, 201.
    QCoro::Task<void> submitAnonymousSuggestion(QString text) const;
    // GET /api/suggestions/anonymous, 200: the suggestions in the reply's order.
    QCoro::Task<QList<AnonymousSuggestion>> getAnonymousSuggestions() const;
};
