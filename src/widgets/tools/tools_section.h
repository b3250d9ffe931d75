#pragma once

#include "providers/user_profile_provider.h"
#include "widgets/common/dashboard_section.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class HeadsetTimerProvider;
class QAbstractButton;
class RatioGridLayout;

// The dashboard's "Ferramentas" tab: a grid of cards, one per tool the
// signed-in user may use (UserProfileProvider::canViewTool), in the
// catalogue's order, rebuilt whenever the profile changes. A card opens its
// screen; "Controle de Fone" shows or hides the window's one floating
// headset control, which lives in the window's top layer and so outlives
// this section (the section keeps no hold on it).
class ToolsSection : public QWidget, public DashboardSection {
    Q_OBJECT
public:
    // The headset timer, made at its first use (the first toggle).
    using HeadsetTimer = std::function<HeadsetTimerProvider *()>;

    // What a card does when tapped.
    enum class Action {
        Kanban,
        HeadsetControl,
        ScheduleConfirmation,
        ShiftChangeRequests,
        ListaDaVez,
        ConvenioPasswords,
        Anki,
        Reports,
        VacationControl,
        Nothing,
    };
    struct Tool {
        QString title;
        QString description;
        IconFont::Glyph icon;
        ToolRequirement requirement;
        Action action;
    };
    // The ten tools, in the grid's order.
    static const QList<Tool> &catalogue();
    // One column below 600, two below 900, three from 900.
    static int columnsFor(int width);

    explicit ToolsSection(QWidget *parent = nullptr);
    ToolsSection(UserProfileProvider *profiles, HeadsetTimer headsetTimer, QWidget *parent = nullptr);

    // The cards shown, in order, and their titles.
    QList<QAbstractButton *> cards() const;
    QStringList shownTitles() const;
    RatioGridLayout *grid() const { return m_grid; }

    // The window's floating headset control: shown when none is, else taken away.
    void toggleHeadsetControl();
    void hideHeadsetControl();

private:
    void rebuild();
    void run(Action action);
    void showToolDialog();

    QPointer<UserProfileProvider> m_profiles;
    HeadsetTimer m_headsetTimer;
    QWidget *m_gridHost;
    RatioGridLayout *m_grid;
};
