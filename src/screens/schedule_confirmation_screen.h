#pragma once

#include "widgets/patient_anticipation_list.h"
#include "models/schedule_confirmation_model.h"
#include "services/schedule_confirmation_service.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <optional>

class QDialog;
class QLabel;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QVBoxLayout;
class SpeedDial;
struct UserProfile;

// "Confirmação de Agenda": the daily checklist of every weekday, which anyone
// ticks off item by item or a whole day at once and which admin and master
// keep, and, on the second tab, the patient anticipation list.
//
// The screen patches its own copy of the checklist when confirmations change
// and sends each change without waiting for it; after an item is added,
// edited or deleted it loads the whole checklist again. Writes for one item
// reach the backend in the order they were made (the client orders them);
// when an item's latest write fails, its mark goes back to what the backend
// last accepted and the failure is shown.
//
//     Navigator::of(this)->push(new ScheduleConfirmationScreen);
class ScheduleConfirmationScreen : public QWidget {
    Q_OBJECT
public:
    explicit ScheduleConfirmationScreen(QWidget *parent = nullptr);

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

    const ChecklistSet &confirmationList() const { return m_confirmationList; }
    bool isLoading() const { return m_loading; }
    QTabBar *tabBar() const { return m_tabBar; }
    SpeedDial *speedDial() const { return m_speedDial; }
    QToolButton *resetButton() const { return m_resetButton; }
    // The anticipation list once its tab was shown.
    PatientAnticipationListState *anticipationList() const { return m_anticipationKey; }

private:
    // An item's confirmation: the part a state write changes.
    struct Mark {
        bool confirmed = false;
        std::optional<QString> by;
        std::optional<QDateTime> at;
    };
    static Mark markOf(const ScheduleConfirmationItem &item);
    static void apply(ScheduleConfirmationItem &item, const Mark &mark);

    QWidget *buildAppBar();
    void showTab(int index);
    void rebuildChecklist();
    void refreshDay(const QString &day);
    std::optional<UserProfile> profile() const;
    bool canEdit() const;

    QCoro::Task<> loadStateFromServer();
    void setItemConfirmed(const QString &day, int index, bool confirmed);
    void markAllAsConfirmed(const QString &day);
    void unmarkAllAsConfirmed(const QString &day);
    QCoro::Task<> resetAllConfirmations();
    QCoro::Task<> sendState(int userId, QString day, QString title, bool confirmed, Mark before, Mark written);
    void showEditItemDialog(const QString &day, const std::optional<ScheduleConfirmationItem> &item);
    QCoro::Task<> saveItem(QPointer<QDialog> dialog, QString day, std::optional<ScheduleConfirmationItem> item,
                           QString title);
    QCoro::Task<> deleteItem(ScheduleConfirmationItem item);

    ScheduleConfirmationService m_service;
    ChecklistSet m_confirmationList;
    bool m_loading = true;
    QHash<QString, bool> m_expanded;     // day name -> panel open
    // Per item (day and title) with writes under way: the mark the backend
    // last accepted, to go back to when the item's latest write fails.
    QHash<QString, Mark> m_accepted;

    QTabBar *m_tabBar;
    QStackedWidget *m_pages;
    QStackedWidget *m_checklistPages;
    QVBoxLayout *m_cardsLayout;
    QToolButton *m_resetButton = nullptr;
    SpeedDial *m_speedDial;
    QWidget *m_anticipationPage;
    QPointer<PatientAnticipationListState> m_anticipationKey;
};
