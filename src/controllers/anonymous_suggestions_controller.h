#pragma once

#include "controllers/feedback.h"
#include "controllers/load.h"
#include "services/suggestion_service.h"

#include <QCoroTask>
#include <QList>
#include <QObject>

// The anonymous suggestions received, for the administrators' review: the
// list in the backend's order, read-only. refresh() loads it again (the
// screen offers that only while a list is shown).
class AnonymousSuggestionsController : public QObject {
    Q_OBJECT
public:
    enum class State { Loading, Failed, Empty, Loaded };

    using QObject::QObject;

    void refresh();

    State state() const { return m_state; }
    const QString &error() const { return m_error; }
    const QList<AnonymousSuggestion> &suggestions() const { return m_suggestions; }

Q_SIGNALS:
    void changed();
    void feedback(const Feedback &message);

private:
    QCoro::Task<> load();

    SuggestionService m_service;
    State m_state = State::Loading;
    QString m_error;
    QList<AnonymousSuggestion> m_suggestions;
    Load::Generations m_loads;
};
