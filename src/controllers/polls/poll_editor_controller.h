#pragma once

#include "controllers/feedback.h"
#include "models/polls/poll_model.h"
#include "services/polls/poll_service.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class UserProfileProvider;

// The poll editor's state: a question, two to ten options (each may let the
// voter type an answer), an optional expiry, and the one save on its way.
// Without a poll it creates one; with a poll it edits that poll.
//
//     auto *editor = new PollEditorController(profiles, std::nullopt, this);
//     editor->setQuestion(u"Qual o melhor dia?"_qs);
//     editor->setOptionText(0, u"Sexta"_qs);
//     editor->submit();      // saved(), or a feedback
//
// submit(): an empty question is marked (questionMissing(); spaces count as
// text) and nothing is sent; without a signed-in profile "Erro: Usuário não
// autenticado."; the options are trimmed and the empty ones dropped, and
// fewer than two left give the warning "A enquete deve ter pelo menos duas
// opções válidas."; then create or update (options without ids, the
// question as typed). A failure says "Falha ao criar enquete: <erro>" (in
// both modes) and keeps everything.
class PollEditorController : public QObject {
    Q_OBJECT
public:
    static constexpr int minOptions = 2;
    static constexpr int maxOptions = 10;
    using Clock = std::function<QDateTime()>;

    PollEditorController(UserProfileProvider *profiles, std::optional<Poll> poll, QObject *parent = nullptr);

    void setClock(Clock clock) { m_clock = std::move(clock); }
    QDateTime now() const { return m_clock(); }

    bool isEditing() const { return m_poll.has_value(); }
    const QString &question() const { return m_question; }
    const QList<PollOptionDraft> &options() const { return m_options; }
    const std::optional<QDateTime> &expiresAt() const { return m_expiresAt; }
    bool isSubmitting() const { return m_submitting; }
    bool questionMissing() const { return m_questionMissing; }
    bool canAddOption() const { return m_options.size() < maxOptions; }
    bool canRemoveOption() const { return m_options.size() > minOptions; }

    // The dates the expiry picker offers: from now to 365 days ahead.
    QDateTime firstExpiryDay() const { return now(); }
    QDateTime lastExpiryDay() const { return now().addSecs(365LL * 24 * 3600); }

    // Typed text: no redraw is needed.
    void setQuestion(const QString &text) { m_question = text; }
    void setOptionText(int index, const QString &text);
    void setOptionCustom(int index, bool custom);
    // An empty option at the end, while there are fewer than ten.
    void addOption();
    // That option and its flag, while there are more than two.
    void removeOption(int index);
    // The day picked: that day at the current hour and minute (seconds 0);
    // today, the end of today (23:59:59), so the poll is not already over.
    // A day equal to the present expiry's changes nothing.
    void pickExpiryDay(QDate day);
    void clearExpiry();

    void submit();

Q_SIGNALS:
    void changed();
    void feedback(const Feedback &message);
    // The backend took the poll: the dialog closes with a positive result.
    void saved();

private:
    QCoro::Task<> send(int authorId, QList<PollOptionDraft> options);

    QPointer<UserProfileProvider> m_profiles;
    std::optional<Poll> m_poll;
    QString m_question;
    QList<PollOptionDraft> m_options;
    std::optional<QDateTime> m_expiresAt;
    bool m_submitting = false;
    bool m_questionMissing = false;
    PollService m_service;
    Clock m_clock;
};
