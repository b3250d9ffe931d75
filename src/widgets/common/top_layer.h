#pragma once

#include "widgets/behaviour/focus_return.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

class Navigator;

// The layer of the main window above its navigator: floating elements put
// here stay above every screen, also those pushed later, and outlive the
// screen that put them there. The layer covers the whole window but takes
// the mouse only over its elements; everywhere else the screens below get
// it. It hides itself while it holds nothing.
//
// Each element is kept under a name, at most one per name:
//
//     TopLayer *layer = TopLayer::of(this);
//     layer->put(QStringLiteral("headsetControl"), control, QPoint(50, 100));
//     layer->remove(QStringLiteral("headsetControl"));   // deleted
//
// Positions are in the window's coordinates; an element may stand partly
// outside it.
class TopLayer : public QWidget {
    Q_OBJECT
public:
    // Made by the window, over the whole of it; `navigator` is the window's
    // screen stack, for elements that open a screen.
    TopLayer(Navigator *navigator, QWidget *window);

    // The layer of the window that holds `widget`, or nullptr.
    static TopLayer *of(const QWidget *widget);

    Navigator *navigator() const { return m_navigator; }
    // The element kept under `name`, or nullptr.
    QWidget *element(const QString &name) const;
    // Shows `element` at `at` under `name`, taking it over; an element
    // already kept under that name is deleted first.
    void put(const QString &name, QWidget *element, QPoint at);
    // Deletes the element kept under `name`, if any; the keyboard, when it
    // was in it, goes back to what had it when the element was put
    // (FocusReturn).
    void remove(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    void follow();
    void updateMask();

    QPointer<Navigator> m_navigator;
    QHash<QString, QPointer<QWidget>> m_elements;
    QHash<QString, FocusReturn::Place> m_openers;
};
