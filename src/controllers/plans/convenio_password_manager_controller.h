#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "models/plans/convenio_password.h"
#include "models/usuario_perfil_model.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class UserProfileProvider;

// The state of the portal password manager: the signed-in user's logins
// (public ones and the user's private ones), whether passwords are shown,
// who may change which login, and the deletion of a login.
//
//     auto *logins = new ConvenioPasswordManagerController(profiles, this);
//     connect(logins, &ConvenioPasswordManagerController::changed, this, &Screen::draw);
//     QTimer::singleShot(0, logins, &ConvenioPasswordManagerController::start);   // after the first frame
//
// The profile is read once, by start(); a later sign-in is not seen while
// the screen is open. Until then the list is loaded and empty. A failed
// load keeps the logins of the last one.
class ConvenioPasswordManagerController : public QObject {
    Q_OBJECT
public:
    using State = Load::State;

    explicit ConvenioPasswordManagerController(UserProfileProvider *profiles, QObject *parent = nullptr);

    // Reads the signed-in profile and loads the list.
    void start();
    // Loads the list again: without a profile, or with an id below 1, the
    // load fails with "ID do usuário não encontrado. Faça login novamente.".
    void refresh();

    State state() const { return m_logins.state(); }
    const QString &error() const { return m_logins.error(); }
    const QList<ConvenioPassword> &logins() const { return m_logins.value(); }
    // The logins without owner, and those with one (whoever owns them), each
    // in the reply's order.
    QList<ConvenioPassword> publicLogins() const;
    QList<ConvenioPassword> privateLogins() const;

    bool passwordsShown() const { return m_showPasswords; }
    void togglePasswords();

    // The profile as read by start().
    const std::optional<UserProfile> &profile() const { return m_profile; }
    // Edit and delete are offered (PortalLoginRules::canManage in the manager).
    bool canManage(const ConvenioPassword &login) const;

    // Deletes the login; one deletion at a time (another call meanwhile is
    // ignored). Success: green "Senha excluída com sucesso!" and a reload;
    // failure: red "Erro ao excluir senha: <erro>", nothing reloaded. Either
    // way deletionEnded() follows.
    void deleteLogin(int id);
    bool isDeleting() const { return m_deleting; }

Q_SIGNALS:
    // The list, its state, the shown passwords or the deletion under way.
    void changed();
    void deletionEnded(bool deleted);
    void feedback(const Feedback &message);

private:
    QCoro::Task<> load();
    QCoro::Task<> runDelete(int id);

    UserProfileProvider *m_profiles;
    std::optional<UserProfile> m_profile;
    Loadable<QList<ConvenioPassword>> m_logins{State::Loaded, Load::OnFailure::Keep};
    bool m_showPasswords = false;
    bool m_deleting = false;
};
