#pragma once

#include <QObject>

class QWidget;

// A drop-down's open list is a window of its own, square to the window
// system: the style sheet draws its rounded line, and this filter cuts the
// window to the same corners, as the menus are, so nothing square shows
// outside them (no window system blends a list's corners for it).
//
// A field's suggestion list (a QCompleter's popup: a list view that is a
// popup window itself) gets the same look: the filter marks it
// (suggestionList = true) before the style sheet first dresses it, cuts it
// the same way, and makes it as tall as the entries the completer meant to
// show, whole, with the look's room around them.
//
// One filter for the whole application (AppFilter), installed by Theme::apply:
//
//     PopupCorners::install();
class PopupCorners : public QObject {
    Q_OBJECT
public:
    // Made by install() (AppFilter), the one of the application.
    using QObject::QObject;

    static constexpr int radius = 8;

    // Installs the filter on the application once; later calls do nothing.
    static void install();
    // Cuts `popup` (a drop-down's list window) to rounded corners.
    static void cut(QWidget *popup);
    // Whether `object` is a field's suggestion list.
    static bool isSuggestionList(const QObject *object);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

};
