#pragma once

#include <functional>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class QWidget;
class ShiftChangeListController;

// The pieces both swap-request screens build alike.
namespace ShiftChangeScreenParts {

// The body's loading page: the brand-red ring in the middle.
QWidget *loadingPage();

// The body's message page ("bodyMessage"): centred, wrapped plain text in
// the secondary text colour with 24 logical pixels around it, always as
// tall as all its lines.
QLabel *messagePage();

// A transparent, frameless scroll area over a column of cards, 16 logical
// pixels around and between them.
struct CardColumn {
    QScrollArea *scroll;
    QVBoxLayout *column;
};
CardColumn cardColumn();

// The body's pages, in this order.
enum BodyPage { LoadingPage, MessagePage, ListPage };
// Turns `body` to the page of the list's state: the ring while it loads,
// `message` with the controller's text when it failed or is empty, and
// otherwise the list, which `showList` builds first.
void showState(const ShiftChangeListController &list, QStackedWidget *body, QLabel *message,
               const std::function<void()> &showList);

} // namespace ShiftChangeScreenParts
