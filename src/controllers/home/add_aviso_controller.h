#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "models/notices/noticias_model.h"
#include "services/notices/noticias_service.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>

#include <optional>

class UserProfileProvider;

// The state of the form "Adicionar Novo Aviso": the notices its link picker
// offers and the one save under way.
//
// The picker offers the first page of 100 notices of the news board, loaded
// once (loadNotices); a failed load offers none, and the alert can still be
// saved without a link. submit() sends the alert as the signed-in user and
// emits saved() once the backend took it; a refusal or a failed connection
// is the red "Erro ao criar aviso: <erro>", and so is a submit without a
// loaded profile, which sends nothing. One save at a time.
class AddAvisoController : public QObject {
    Q_OBJECT
public:
    explicit AddAvisoController(UserProfileProvider *profiles, QObject *parent = nullptr);

    void loadNotices();
    bool noticesLoading() const { return m_notices.isLoading(); }
    const QList<Notice> &notices() const { return m_notices.value().notices; }

    // Title and subtitle as typed; the type "info" or "warning".
    void submit(QString title, QString subtitle, QString type, std::optional<int> noticeId);
    bool isSaving() const { return m_saving; }

Q_SIGNALS:
    void noticesChanged();
    void savingChanged(bool saving);
    void saved();
    void feedback(const Feedback &feedback);

private:
    QCoro::Task<> fetchNotices();
    QCoro::Task<> send(QString title, QString subtitle, QString type, std::optional<int> noticeId, int authorId);
    void setSaving(bool saving);

    QPointer<UserProfileProvider> m_profiles;
    // Idle until loadNotices(), which asks once.
    Loadable<NoticePage> m_notices{Load::State::Idle};
    bool m_saving = false;
};
