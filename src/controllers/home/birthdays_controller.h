#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "models/home/birthday_model.h"
#include "models/usuario_perfil_model.h"
#include "services/home/birthday_service.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class SharedReads;
class UserProfileProvider;

// The birthdays card's reads and writes: the month's birthdays, a
// colleague's profile opened from the card, and the message left on the
// day.
//
// - load(): the month the backend chose, in the reply's order; only the
//   latest load lands. A failed load reads as an empty month: birthdays()
//   is empty and error() keeps the reason.
// - lookUpProfile(userId): the colleague's profile (profileLookup(),
//   profileLookupChanged()); only the latest lookup lands.
// - sendCongratulations(toUserId, message): as the signed-in user. Without a
//   profile, the red "Erro: Usuário não autenticado." and nothing is sent.
//   A failure is the red "Erro ao enviar mensagem: <erro>"; once sent,
//   congratulationsSent(toUserId), the green "Mensagem enviada com sucesso!"
//   and the month loads again.
class BirthdaysController : public QObject {
    Q_OBJECT
public:
    // Where the lookup of a colleague's profile stands.
    struct ProfileLookup {
        enum class State { Loading, Failed, Loaded };
        int userId = 0;
        State state = State::Loading;
        std::optional<UserProfile> profile;   // when Loaded
        QString error;                        // when Failed
    };

    explicit BirthdaysController(UserProfileProvider *profiles, QObject *parent = nullptr);

    void load();
    // The next load takes its reply from `reads` (shared with another page
    // while the dashboard opens); every later one asks the backend.
    void shareFirstLoad(SharedReads *reads);
    bool isLoading() const { return m_birthdays.isLoading(); }
    const QList<Birthday> &birthdays() const { return m_birthdays.value(); }
    // The text form of the month's failed load.
    const QString &error() const { return m_birthdays.error(); }

    void lookUpProfile(int userId);
    const ProfileLookup &profileLookup() const { return m_lookup; }

    void sendCongratulations(int toUserId, QString message);
    bool isSending() const { return m_sending; }

Q_SIGNALS:
    // The month's list started loading or landed.
    void changed();
    void profileLookupChanged();
    void sendingChanged(bool sending);
    void congratulationsSent(int toUserId);
    void feedback(const Feedback &feedback);

private:
    QCoro::Task<> fetchBirthdays();
    QCoro::Task<> fetchProfile(int userId);
    QCoro::Task<> send(int toUserId, int fromUserId, QString message);
    void setSending(bool sending);

    QPointer<UserProfileProvider> m_profiles;
    BirthdayService m_service;
    QPointer<SharedReads> m_shared;
    // Idle until the first load.
    Loadable<QList<Birthday>> m_birthdays{Load::State::Idle};
    Load::Generations m_lookups;
    ProfileLookup m_lookup;
    bool m_sending = false;
};
