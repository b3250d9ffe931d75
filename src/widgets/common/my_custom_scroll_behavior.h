#pragma once

#include <Qt>

class QAbstractScrollArea;

// Lets the mouse drag a scroll area's content, as a finger would on a touch
// screen (touch dragging is the toolkit's own). Meant for the sideways strips
// of cards, chips and media: press anywhere on the strip, also on a card or
// a button in it, and move sideways; once the pointer has moved further than
// the platform's drag distance the strip follows it and the press no longer
// counts as a click on what lies under it. Wheel and scroll bars keep working.
//
//     auto *strip = new QScrollArea;
//     strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
//     MyCustomScrollBehavior::apply(strip);
class MyCustomScrollBehavior {
public:
    static void apply(QAbstractScrollArea *area, Qt::Orientations orientations = Qt::Horizontal);
    static bool isApplied(const QAbstractScrollArea *area);
};
