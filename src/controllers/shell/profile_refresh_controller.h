#pragma once

#include "controllers/feedback.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

class UserProfileProvider;

// The signed-in user's profile loaded again, once their own profile page has
// closed (the name or the photo may have changed). A reload that fails keeps
// the profile on hand, so the session keeps its permissions, and is told as
// red feedback: "Erro ao recarregar o perfil: <erro>".
class ProfileRefreshController : public QObject {
    Q_OBJECT
public:
    explicit ProfileRefreshController(UserProfileProvider *profiles, QObject *parent = nullptr);

    void refresh(int userId);

Q_SIGNALS:
    void feedback(const Feedback &feedback);

private:
    QCoro::Task<> run(int userId);

    QPointer<UserProfileProvider> m_profiles;
};
