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
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>

#include <utility>

namespace {

// A field the wheel could change or that a person writes in.
bool isField(const QWidget *widget)
{
    return qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
           || qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget)
           || qobject_cast<const QPlainTextEdit *>(widget);
}

// The field `focus` is in (itself, or a composite field around it).
QWidget *fieldAround(QWidget *focus, const QWidget *window)
{
    QWidget *found = nullptr;
    for (QWidget *w = focus; w && w != window; w = w->parentWidget())
        if (qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w))
            found = w;
    return found ? found : (focus && isField(focus) ? focus : nullptr);
}

// Every value `window` shows that a person could change, by name.
QList<std::pair<QString, QString>> values(QWidget *window)
{
    QList<std::pair<QString, QString>> all;
    int n = 0;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        QString value;
        if (const auto *combo = qobject_cast<QComboBox *>(w))
            value = QStringLiteral("%1 \"%2\"").arg(combo->currentIndex()).arg(combo->currentText());
        else if (const auto *spin = qobject_cast<QAbstractSpinBox *>(w))
            value = spin->text();
        else if (const auto *tabs = qobject_cast<QTabBar *>(w))
            value = QString::number(tabs->currentIndex());
        else if (const auto *slider = qobject_cast<QAbstractSlider *>(w); slider && !qobject_cast<QScrollBar *>(w))
            value = QString::number(slider->value());
        else if (const auto *calendar = qobject_cast<QCalendarWidget *>(w))
            value = calendar->selectedDate().toString(Qt::ISODate);
        else if (const auto *line = qobject_cast<QLineEdit *>(w))
            value = line->text();
        else if (const auto *text = qobject_cast<QTextEdit *>(w))
            value = text->toPlainText();
        else if (const auto *plain = qobject_cast<QPlainTextEdit *>(w))
            value = plain->toPlainText();
        else if (const auto *button = qobject_cast<QAbstractButton *>(w); button && button->isCheckable())
            value = button->isChecked() ? QStringLiteral("ticked") : QStringLiteral("not ticked");
        else if (const auto *pages = qobject_cast<QStackedWidget *>(w))
            value = QStringLiteral("page %1").arg(pages->currentIndex());
        else
            continue;
        all << std::pair{QStringLiteral("%1 (#%2)").arg(KeyboardTour::describe(w)).arg(n++), value};
    }
    return all;
}

} // namespace

QStringList KeyboardTour::wheelFaults(QWidget *window)
{
    QWidget *field = fieldAround(QApplication::focusWidget(), window);
    if (!field || field->window() != window) {
        field = nullptr;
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
    const QPoint rest = QCursor::pos();
    const QList<std::pair<QString, QString>> before = values(window);
    QStringList faults;
    if (!RealScreen::pointAt(shown.center()))
        return {QStringLiteral("the pointer could not be brought over %1").arg(describe(field))};
    // Three notches towards the person, a pause, three back: what a person
    // scrolling the dialog does, the pointer resting on its first field.
    const bool turned = RealScreen::wheelDown(3) && (QTest::qWait(600), RealScreen::wheelUp(3));
    // The X server's turns arrive on the application's turns of the loop.
    QTest::qWait(600);
    const QList<std::pair<QString, QString>> after = values(window);
    if (!turned)
        faults << QStringLiteral("the wheel could not be turned over %1").arg(describe(field));
    for (qsizetype i = 0; i < std::min(before.size(), after.size()); ++i)
        if (before.at(i) != after.at(i))
            faults << QStringLiteral("the wheel over %1, right after the window opened, changed %2 from %3 to %4")
                          .arg(describe(field), before.at(i).first, before.at(i).second, after.at(i).second);
    if (before.size() != after.size())
        faults << QStringLiteral("the wheel over %1, right after the window opened, changed its fields (%2 values, "
                                 "then %3)")
                      .arg(describe(field)).arg(before.size()).arg(after.size());
    RealScreen::pointAt(rest);
    return faults;
}
