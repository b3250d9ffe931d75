#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "services/swaps/shift_change_service.h"
#include "utils/json.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTime>

#include <array>
#include <optional>

class UserProfileProvider;

// The HR page's shift-swap request form: what the person filled in (kept
// while the page lives, so the next opening of the form shows the colleague
// and the reason chosen last), the colleagues to choose from and the one
// request it sends.
//
//     auto *swap = new ShiftSwapFormController(profiles, this);
//     swap->loadUsers();                     // once, when the page is made
//     swap->setOldDate(QDate(2025, 5, 10));
//     swap->setTime(ShiftSwapFormController::OldShiftStart, QTime(7, 0));
//     swap->submit();                        // sent(), then the green feedback
//     swap->resetForm();                     // when the form's dialog closed
//
// submit() checks the form first: both dates and a colleague are required
// (missing() names what is not filled; a colleague cannot be chosen while
// the list loads or after it failed, so nothing is sent then). Without a
// signed-in profile it says "Erro: Perfil do usuário não encontrado." and
// sends nothing. One request is on its way at a time: a submit meanwhile is
// ignored. Taken: sent() and the green "Solicitação de troca enviada com
// sucesso!"; refused or failed: the red "Erro ao enviar solicitação: <erro>"
// with everything kept.
class ShiftSwapFormController : public QObject {
    Q_OBJECT
public:
    // The eight times of day, in the order of the request's keys.
    enum TimeSlot {
        OldShiftStart,
        OldShiftEnd,
        OldBreakStart,
        OldBreakEnd,
        NewShiftStart,
        NewShiftEnd,
        NewBreakStart,
        NewBreakEnd,
    };
    static constexpr int timeSlotCount = 8;
    // The fields a request cannot go without.
    enum class Field { OldDate, NewDate, Colleague };
    using UsersState = Load::State;

    // "Compromisso Pessoal", "Compromisso Médico", "Curso/Treinamento", "Outro".
    static const QStringList &reasons();
    // A date as the field shows it and the request carries it: "dd/MM/yyyy".
    static QString dateText(QDate date);
    // A time of day as pt-BR writes it, "HH:mm".
    static QString timeText(QTime time);

    explicit ShiftSwapFormController(UserProfileProvider *profiles, QObject *parent = nullptr);

    // Loads the colleagues (every user, the requester included, in the
    // backend's order). Once per page: a failure stays until the page is
    // built anew.
    void loadUsers();
    UsersState usersState() const { return m_users.state(); }
    // The users as {"id", "nome"}, once loaded.
    const QList<Json> &users() const { return m_users.value(); }

    std::optional<QDate> oldDate() const { return m_oldDate; }
    std::optional<QDate> newDate() const { return m_newDate; }
    std::optional<QTime> time(TimeSlot slot) const { return m_times.at(slot); }
    // The chosen colleague's id as the backend gave it.
    const std::optional<Json> &colleagueId() const { return m_colleague; }
    // The position of the chosen colleague in users(), if it is there.
    std::optional<int> colleagueIndex() const;
    const QString &reason() const { return m_reason; }
    const QString &observations() const { return m_observations; }

    void setOldDate(QDate date);
    void setNewDate(QDate date);
    // No time is required: an absent one empties its box again.
    void setTime(TimeSlot slot, std::optional<QTime> time);
    // The colleague at that position of users().
    void chooseColleague(int index);
    void setReason(const QString &reason);
    void setObservations(const QString &text);

    // What the last submit found missing; empty after a reset.
    const QList<Field> &missing() const { return m_missing; }
    bool isSending() const { return m_sending; }

    // Checks the form and sends it (see above).
    void submit();
    // Empties the dates, times and observations (and the check's marks);
    // the colleague and the reason stay.
    void resetForm();

    // The request for `requester` ({"id", "nome"} of the signed-in profile):
    // the fifteen keys in the backend's order, an unset time as null.
    Json requestBody(int requesterId, const QString &requesterName) const;

Q_SIGNALS:
    // Anything the form shows changed.
    void changed();
    // The backend took the request: the form's dialog closes.
    void sent();
    void feedback(const Feedback &message);

private:
    QCoro::Task<> fetchUsers();
    QCoro::Task<> send(Json body);

    QPointer<UserProfileProvider> m_profiles;
    ShiftChangeService m_service;
    // A failure keeps the users of a load before.
    Loadable<QList<Json>> m_users{Load::State::Loading, Load::OnFailure::Keep};
    std::optional<QDate> m_oldDate;
    std::optional<QDate> m_newDate;
    std::array<std::optional<QTime>, timeSlotCount> m_times;
    std::optional<Json> m_colleague;
    QString m_reason;
    QString m_observations;
    QList<Field> m_missing;
    bool m_sending = false;
};
