#pragma once

#include <QObject>

class QWidget;

// The mouse wheel over a value field (drop-down, spin box, date or time
// field) steps its value only while the field has the keyboard focus, that
// is after the person clicked or tabbed into it. Otherwise the wheel goes on
// to what scrolls around the field, so scrolling a page never changes a
// field on the way. The wheel alone never gives such a field the focus.
//
// One filter for the whole application, installed with the theme:
//
//     WheelGuard::install();
class WheelGuard : public QObject {
    Q_OBJECT
public:
    // Installs the filter on the application once; later calls do nothing.
    static void install();
    // True for the fields the rule covers.
    static bool covers(const QObject *object);
    // Every wheel turned over `control` goes on to what scrolls around it,
    // focused or not: for a control whose own wheel step would change what
    // it shows on the way (a month calendar turning its pages).
    static void passOnAlways(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
