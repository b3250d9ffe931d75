#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "models/schedule/schedule_confirmation_model.h"
#include "models/usuario_perfil_model.h"
#include "services/schedule/schedule_confirmation_service.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <exception>
#include <optional>

class UserProfileProvider;

// The daily schedule-confirmation checklist: its items per weekday with the
// saved state laid on them, the ticks, "Marcar Todos" / "Desmarcar Todos",
// the reset, and the items that admin and master add, edit and delete.
//
// Confirmations patch the controller's own copy and each goes out as one
// state write per item that nobody waits for; the client keeps the writes of
// one item in order. When an item's latest write fails, its mark goes back
// to what the backend last accepted and the failure is reported. After an
// item is added, edited or deleted the whole checklist loads again; of two
// loads under way only the later one lands.
//
//     auto *checklist = new ScheduleConfirmationController(profiles, this);
//     connect(checklist, &ScheduleConfirmationController::listChanged, this, &Screen::rebuild);
//     checklist->load();
class ScheduleConfirmationController : public QObject {
    Q_OBJECT
public:
    // `profiles` gives the signed-in user; without it (or without a profile)
    // ticks stay local and the day-wide actions do nothing.
    explicit ScheduleConfirmationController(UserProfileProvider *profiles, QObject *parent = nullptr);

    // The rank of a day name: "SEGUNDA-FEIRA" 1 … "DOMINGO" 7, compared
    // exactly; any other name 99.
    static int dayRank(const QString &day);
    // The day names sorted by rank; names of the same rank keep their order.
    static QStringList rankedDays(const QStringList &days);
    // Lays the saved state onto the items: for each state record of a day the
    // items have, the first item of that day with the same title takes the
    // record's confirmation (flag, name, time); the item keeps its own id and
    // title. Days and titles that match nothing are ignored.
    static void overlayState(ChecklistSet &items, const ChecklistSet &state);
    // "Confirmado por: <name> em <dd/MM HH:mm>" in local time ("Confirmado
    // por: <name>" without a time); empty when the item is not confirmed or
    // has no name.
    static QString confirmationLine(const ScheduleConfirmationItem &item);

    const ChecklistSet &confirmationList() const { return m_list.value(); }
    // The days in the order the cards show them.
    QStringList days() const { return rankedDays(confirmationList().days()); }
    // True from creation until the first load ended, successfully or not.
    bool isLoading() const { return m_list.isLoading(); }
    // Admin and master add, edit and delete items.
    bool canEdit() const;
    // A signed-in profile, whose marks reach the backend.
    bool canWrite() const { return profile().has_value(); }

    // Reads the items and the saved state together. A failure keeps the
    // list and reports "Erro ao carregar checklist: <erro>".
    void load();
    // Ticks or unticks one item (by its place in the day); a tick that
    // changes nothing only redraws the day.
    void setItemConfirmed(const QString &day, int index, bool confirmed);
    // Every item of the day, also those already confirmed, takes this
    // user's name and the current time.
    void markAllAsConfirmed(const QString &day);
    void unmarkAllAsConfirmed(const QString &day);
    // Every item of every day unticked, for everyone; the screen asks first.
    void resetAllConfirmations();
    // Adds an item to the day (no item) or renames the item. On success
    // gives itemSaved() and loads again; a failure reports "Erro ao salvar:
    // <erro>".
    void saveItem(const QString &day, const std::optional<ScheduleConfirmationItem> &item, const QString &title);
    // Deletes the item and loads again; a failure reports "Erro ao excluir
    // item: <erro>".
    void deleteItem(const ScheduleConfirmationItem &item);

Q_SIGNALS:
    // The whole checklist changed: a load ended, the reset, or the signed-in
    // user (and with it the right to edit).
    void listChanged();
    // Only this day changed.
    void dayChanged(const QString &day);
    // An item was added or renamed (the item dialog closes).
    void itemSaved();
    void feedback(const Feedback &message);

private:
    // An item's confirmation: the part a state write changes.
    struct Mark {
        bool confirmed = false;
        std::optional<QString> by;
        std::optional<QDateTime> at;
    };
    static Mark markOf(const ScheduleConfirmationItem &item);
    static void apply(ScheduleConfirmationItem &item, const Mark &mark);

    // An item added (no item), renamed, or deleted (`remove`).
    struct ItemChange {
        bool remove = false;
        QString day;
        std::optional<ScheduleConfirmationItem> item;
        QString title;
    };

    std::optional<UserProfile> profile() const;
    QCoro::Task<> runLoad();
    // Queues the item's state write; `before` is its mark until then,
    // `written` the one sent.
    void sendState(int userId, const QString &day, const QString &title, bool confirmed, const Mark &before,
                   const Mark &written);
    void stateWritten(const QString &day, const QString &title, const Mark &written, std::exception_ptr failure);
    QCoro::Task<> runItemChange(ItemChange change);
    // One without an id (to edit or delete) is refused before anything is sent.
    static QCoro::Task<void> sendItemChange(ScheduleConfirmationService service, ItemChange change);

    QPointer<UserProfileProvider> m_profiles;
    ScheduleConfirmationService m_service;
    // The checklist with the saved state laid on it. Loading until the first
    // load ended; a later load is not told (the cards stay while it runs).
    // A failure keeps the list.
    Loadable<ChecklistSet> m_list{Load::State::Loading, Load::OnFailure::Keep};
    // Per item (day and title) with writes under way: the mark the backend
    // last accepted, to go back to when the item's latest write fails.
    QHash<QString, Mark> m_accepted;
};
