#pragma once

#include <functional>

class LoadStateView;
class QScrollArea;
class QVBoxLayout;
class QWidget;
class ShiftChangeListController;

// The pieces both swap-request screens build alike.
namespace ShiftChangeScreenParts {

// The body of a request screen over `list`: the brand-red ring in the
// middle while it loads, and the message page ("bodyMessage": centred,
// wrapped plain text in the secondary text colour with 24 logical pixels
// around it, always as tall as all its lines) for a failure or no request.
LoadStateView *body(QWidget *list);

// A transparent, frameless scroll area over a column of cards, 16 logical
// pixels around and between them.
struct CardColumn {
    QScrollArea *scroll;
    QVBoxLayout *column;
};
CardColumn cardColumn();

// Turns `body` to the page of the list's state: the ring while it loads,
// the message with the controller's text when it failed or is empty, and
// otherwise the list, which `showList` builds first.
void showState(const ShiftChangeListController &list, LoadStateView *body, const std::function<void()> &showList);

} // namespace ShiftChangeScreenParts
