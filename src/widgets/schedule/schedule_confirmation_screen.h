#pragma once

#include "controllers/schedule/schedule_confirmation_controller.h"
#include "widgets/reception/patient_anticipation_list.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class UserProfileProvider;

class QStackedWidget;
class QTabBar;
class QToolButton;
class QVBoxLayout;
class SpeedDial;

// "Confirmação de Agenda": the daily checklist of every weekday, which anyone
// ticks off item by item or a whole day at once and which admin and master
// keep, and, on the second tab, the patient anticipation list.
//
// The checklist, its loads and its writes are ScheduleConfirmationController's;
// the screen draws one card per day from it and hands it the clicks. Only
// which day cards are open is the screen's own.
//
//     Navigator::of(this)->push(new ScheduleConfirmationScreen);
class ScheduleConfirmationScreen : public QWidget {
    Q_OBJECT
public:
    explicit ScheduleConfirmationScreen(UserProfileProvider *profiles, QWidget *parent = nullptr);

    ScheduleConfirmationController *controller() const { return m_controller; }
    bool isLoading() const { return m_controller->isLoading(); }
    QTabBar *tabBar() const { return m_tabBar; }
    SpeedDial *speedDial() const { return m_speedDial; }
    QToolButton *resetButton() const { return m_resetButton; }
    // The anticipation list once its tab was shown.
    PatientAnticipationListState *anticipationList() const { return m_anticipationKey; }

private:
    QWidget *buildAppBar();
    void showTab(int index);
    void rebuildChecklist();
    void refreshDay(const QString &day);
    void confirmReset();
    void showEditItemDialog(const QString &day, const std::optional<ScheduleConfirmationItem> &item);
    void confirmDelete(const ScheduleConfirmationItem &item);

    ScheduleConfirmationController *m_controller;
    QHash<QString, bool> m_expanded;     // day name -> panel open

    QTabBar *m_tabBar;
    QStackedWidget *m_pages;
    QStackedWidget *m_checklistPages;
    QVBoxLayout *m_cardsLayout;
    QToolButton *m_resetButton = nullptr;
    SpeedDial *m_speedDial;
    QWidget *m_anticipationPage;
    QPointer<PatientAnticipationListState> m_anticipationKey;
};
