/*
 * Turns the real mouse wheel over a field of a window and reports what changed. A field is picked
 * from the focus or the tab chain, the values under the window are recorded, the wheel goes down
 * and back up, and the values are read again from the same widgets. Differences come back as
 * sentences. The list is also empty when there was no field to try, so an empty list does not
 * prove that the wheel was turned.
 */
#include "support/keyboard_tour.h"

#include "support/real_screen.h"
#include "support/wait_bound.h"

#include "widgets/behaviour/tab_chain.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>


namespace {

// A field the wheel could change or that a person writes in.
bool isField(const QWidget *widget)
{
    // QPlainTextEdit is not a QTextEdit in Qt's class tree, so it needs a test of its own.
    return qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
           || qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget)
           || qobject_cast<const QPlainTextEdit *>(widget);
}

// The field `focus` is in (itself, or a composite field around it).
QWidget *fieldAround(QWidget *focus, const QWidget *window)
{
    QWidget *found = nullptr;
    // The walk goes on after a match, so the outermost combo or spin box wins: focus in a spin
    // box's inner line edit gives the spin box. The window itself is never considered.
    for (QWidget *w = focus; w && w != window; w = w->parentWidget())
        if (qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w))
            found = w;
    return found ? found : (focus && isField(focus) ? focus : nullptr);
}

// A value a person could change, as `widget` shows it; null for a widget
// that shows none.
QString valueOf(const QWidget *w)
{
    // Index and text are both kept, as in 2 "Blue", so a move between two entries with the same
    // text still shows.
    if (const auto *combo = qobject_cast<const QComboBox *>(w))
        return QStringLiteral("%1 \"%2\"").arg(combo->currentIndex()).arg(combo->currentText());
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(w))
        return spin->text();
    if (const auto *tabs = qobject_cast<const QTabBar *>(w))
        return QStringLiteral("tab %1").arg(tabs->currentIndex());
    // Scroll bars are left out because scrolling is what the wheel is meant to do; counting them
    // would report ordinary scrolling as a fault.
    if (const auto *slider = qobject_cast<const QAbstractSlider *>(w); slider && !qobject_cast<const QScrollBar *>(w))
        return QString::number(slider->value());
    if (const auto *calendar = qobject_cast<const QCalendarWidget *>(w))
        return calendar->selectedDate().toString(Qt::ISODate);
    // The quotes make an empty field read as "" rather than a null string, which values() would
    // skip.
    if (const auto *line = qobject_cast<const QLineEdit *>(w))
        return QStringLiteral("\"%1\"").arg(line->text());
    if (const auto *text = qobject_cast<const QTextEdit *>(w))
        return QStringLiteral("\"%1\"").arg(text->toPlainText());
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(w))
        return QStringLiteral("\"%1\"").arg(plain->toPlainText());
    if (const auto *button = qobject_cast<const QAbstractButton *>(w); button && button->isCheckable())
        return button->isChecked() ? QStringLiteral("ticked") : QStringLiteral("not ticked");
    if (const auto *pages = qobject_cast<const QStackedWidget *>(w))
        return QStringLiteral("page %1").arg(pages->currentIndex());
    return {};
}

struct Shown {
    // Turns null if the widget is deleted while the wheel is tried, so the later comparison does
    // not touch a dead object.
    QPointer<QWidget> widget;
    QString name;
    QString value;
};

// Every value `window` shows.
QList<Shown> values(QWidget *window)
{
    QList<Shown> all;
    // The search is recursive and does not ask for visibility, so values on hidden pages are
    // recorded too.
    for (QWidget *w : window->findChildren<QWidget *>())
        if (const QString value = valueOf(w); !value.isNull())
            all << Shown{w, KeyboardTour::describe(w), value};
    return all;
}

} // namespace

QStringList KeyboardTour::wheelFaults(QWidget *window)
{
    QWidget *field = fieldAround(QApplication::focusWidget(), window);
    if (!field || field->window() != window) {
        field = nullptr;
        // The focus gave no field in this window, so the first visible tab stop that is a field
        // stands in for it.
        for (QWidget *stop : TabChain::stops(window))
            if (stop->isVisible() && isField(stop) && (field = fieldAround(stop, window)))
                break;
    }
    if (!field || !field->isVisible())
        return {};
    // The pointer on the part of the field the window shows.
    const QRect shown = RealScreen::globalRect(field) & RealScreen::globalRect(window);
    if (shown.isEmpty())
        return {};
    // Kept so that the pointer can go back where it was after the comparison.
    const QPoint rest = QCursor::pos();
    const QList<Shown> before = values(window);
    QStringList faults;
    if (!RealScreen::pointAt(shown.center()))
        return {QStringLiteral("the pointer could not be brought over %1").arg(describe(field))};
    // Three notches towards the person, a pause, three back: what a person
    // scrolling the dialog does, the pointer resting on its first field.
    const bool turned = RealScreen::wheelDown(3) && (QTest::qWait(600), RealScreen::wheelUp(3));
    // The X server's turns arrive on the application's turns of the loop.
    QTest::qWait(600);
    // A failed turn is reported, but the comparison still runs, since part of the turning may have
    // reached the window.
    if (!turned)
        faults << QStringLiteral("the wheel could not be turned over %1").arg(describe(field));
    const QString over = QStringLiteral("the wheel over %1, right after the window opened, ").arg(describe(field));
    qsizetype kept = 0;
    for (const Shown &was : before) {
        if (!was.widget)
            continue;
        ++kept;
        if (const QString now = valueOf(was.widget); now != was.value)
            faults << over + QStringLiteral("changed %1 from %2 to %3").arg(was.name, was.value, now);
    }
    // Both counts are needed: if one of 10 widgets is deleted and another created, the new total
    // is still 10, but kept is 9.
    if (const qsizetype now = values(window).size(); kept != before.size() || now != before.size())
        faults << over + QStringLiteral("changed the window's fields (%1 values, then %2)").arg(before.size()).arg(now);
    RealScreen::pointAt(rest);
    return faults;
}
