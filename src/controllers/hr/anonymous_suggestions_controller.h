#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "services/home/suggestion_service.h"

#include <QCoroTask>
#include <QList>
#include <QObject>

// The anonymous suggestions received, for the administrators' review: the
// list in the backend's order, read-only. refresh() loads it again (the
// screen offers that only while a list is shown).
class AnonymousSuggestionsController : public QObject {
    Q_OBJECT
public:
    using State = Load::State;

    using QObject::QObject;

    void refresh();

    // Empty: none received.
    State state() const { return m_suggestions.state(); }
    // The text form of the failed load's error.
    const QString &error() const { return m_suggestions.error(); }
    const QList<AnonymousSuggestion> &suggestions() const { return m_suggestions.value(); }

Q_SIGNALS:
    void changed();
    void feedback(const Feedback &message);

private:
    QCoro::Task<> load();

    SuggestionService m_service;
    Loadable<QList<AnonymousSuggestion>> m_suggestions{State::Loading, Load::OnFailure::Clear,
                                                       Load::Empties::Told};
};
