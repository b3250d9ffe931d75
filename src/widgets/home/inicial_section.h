#pragma once

#include "widgets/common/dashboard_section.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class AvisosProvider;
class BirthdaysController;
class CalendarCard;
class CalendarProvider;
class PensamentoProvider;
class DutyCardController;
class HomeController;
class QLabel;
class RatioGridLayout;
class SharedReads;
class TodayDutyCard;
class UserProfileProvider;

// The home tab ("Inicial"), built for the dashboard with the holders its
// cards follow and kept until the dashboard goes. A column at most 1600 px wide: the welcome line,
// then the statistics and assistant cards side by side above 700 px of width,
// then the grid of eight cards (four columns above 1200 px, two above 900,
// else one): alerts, today's duty, birthdays, calendar, thought of the day,
// tips, quick access and anonymous suggestions.
//
// At creation it builds its frame (the welcome line and the two grids, empty)
// and starts the duty card's three loads and the birthdays'; each card is
// built on a later turn of the event loop (BuildTurns), in its place in its
// grid, so no turn is long, and cardsBuilt() tells when the last one is in. Also at creation it opens,
// through its HomeController, the home real-time channel, whose
// "shift_change_updated" refreshes that card; the channel is closed with the
// tab. Once it has been drawn, the pinned notices come up in their carousel
// when there are any. Its add menu offers a new alert and a new
// event; its alerts reload through AvisosProvider.
class InitialSection : public QWidget, public DashboardSection {
    Q_OBJECT
public:
    static constexpr int maxContentWidth = 1600;

    // The holders the cards follow.
    struct Holders {
        UserProfileProvider *profiles = nullptr;
        AvisosProvider *avisos = nullptr;
        PensamentoProvider *pensamentos = nullptr;
        CalendarProvider *calendar = nullptr;
        // The birthdays' first load shares it (the dashboard's), when given.
        SharedReads *reads = nullptr;
    };

    explicit InitialSection(Holders holders, QWidget *parent = nullptr);

    QList<SectionAction> addActions() override;
    void reload() override;

    // What tests and the screenshots look at.
    QString welcomeText() const;
    bool welcomeIsLoading() const;
    RatioGridLayout *topGrid() const { return m_topGrid; }
    RatioGridLayout *cardGrid() const { return m_cardGrid; }
    DutyCardController *dutyController() const { return m_duty; }
    HomeController *homeController() const { return m_home; }
    // Null until their turn has come (cardsBuilt()).
    TodayDutyCard *dutyCard() const { return m_dutyCard; }
    CalendarCard *calendarCard() const { return m_calendarCard; }
    bool cardsBuilt() const;

private:
    QCoro::Task<> showAddEventDialog();
    void updateWelcome();

    QPointer<UserProfileProvider> m_profiles;
    QPointer<AvisosProvider> m_avisos;
    QPointer<CalendarProvider> m_calendar;
    DutyCardController *m_duty;
    HomeController *m_home;
    QWidget *m_welcomeRing;
    QLabel *m_welcome;
    RatioGridLayout *m_topGrid;
    RatioGridLayout *m_cardGrid;
    TodayDutyCard *m_dutyCard = nullptr;
    CalendarCard *m_calendarCard = nullptr;
    // Loading before its card is built.
    BirthdaysController *m_birthdays;
};
