/*
 * Puts launch buttons for the ready tools at the top of the placeholder panel. Two of them push a
 * named route on the navigator found from the section; a third toggles the floating headset
 * control in the window's top layer, with a timer fetched at that moment. The constructor does all
 * the work and stores nothing in members: navigator, layer and timer are looked up on the click,
 * so a click that finds no navigator or no timer does nothing.
 */
#pragma once

#include "widgets/common/route_names.h"
#include "widgets/common/navigator.h"
#include "widgets/common/top_layer.h"
#include "widgets/common/under_construction.h"
#include "widgets/dashboard_sections/dashboard_section.h"
#include "widgets/headset/floating_headset_control.h"

#include <QBoxLayout>
#include <QPushButton>

#include <functional>

class HeadsetTimerProvider;

// The tools grid ("Ferramentas"), built by the dashboard.
class ToolsSection : public UnderConstructionPanel, public DashboardSection {
    Q_OBJECT
public:
    // The headset timer, made at its first use (the first toggle).
    using HeadsetTimer = std::function<HeadsetTimerProvider *()>;

    // The empty getter takes the early return in the other constructor, so this form shows the two
    // route buttons and no headset button.
    explicit ToolsSection(QWidget *parent = nullptr) : ToolsSection(HeadsetTimer(), parent) {}
    // `headsetTimer` gives the timer the floating headset control shows.
    explicit ToolsSection(HeadsetTimer headsetTimer, QWidget *parent = nullptr)
        : UnderConstructionPanel(QStringLiteral("ToolsSection"), parent), DashboardSection(this)
    {
        // Until the grid is built: the tools that are ready.
        auto *checklist = new QPushButton(QStringLiteral("Confirmação de Agenda"));
        checklist->setObjectName(QStringLiteral("openScheduleConfirmation"));
        checklist->setCursor(Qt::PointingHandCursor);
        // Index 0 puts the button above what the panel's layout already holds. The next two use 1
        // and 2, which count on the earlier insertions, so the order of these blocks matters.
        if (auto *column = qobject_cast<QBoxLayout *>(layout()))
            column->insertWidget(0, checklist, 0, Qt::AlignHCenter);
        connect(checklist, &QPushButton::clicked, this, [this] {
            if (Navigator *navigator = Navigator::of(this))
                navigator->pushNamed(Routes::scheduleConfirmation);
        });
        auto *turnList = new QPushButton(QStringLiteral("Lista da Vez"));
        turnList->setObjectName(QStringLiteral("openListaDaVez"));
        turnList->setCursor(Qt::PointingHandCursor);
        if (auto *column = qobject_cast<QBoxLayout *>(layout()))
            column->insertWidget(1, turnList, 0, Qt::AlignHCenter);
        connect(turnList, &QPushButton::clicked, this, [this] {
            if (Navigator *navigator = Navigator::of(this))
                navigator->pushNamed(Routes::listaDaVez);
        });
        // Calling an empty std::function throws, so without a getter the button is not made at
        // all.
        if (!headsetTimer)
            return;
        auto *headset = new QPushButton(QStringLiteral("Controle de Fone"));
        headset->setObjectName(QStringLiteral("toggleHeadsetControl"));
        headset->setCursor(Qt::PointingHandCursor);
        if (auto *column = qobject_cast<QBoxLayout *>(layout()))
            column->insertWidget(2, headset, 0, Qt::AlignHCenter);
        // The window's one floating control, which outlives this section.
        connect(headset, &QPushButton::clicked, this, [this, headsetTimer] {
            if (HeadsetTimerProvider *timer = headsetTimer())
                FloatingHeadsetControl::toggleIn(TopLayer::of(this), timer);
        });
    }
};
