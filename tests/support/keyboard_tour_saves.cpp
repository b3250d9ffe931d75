#include "support/keyboard_tour.h"

#include "support/real_screen.h"
#include "support/real_screen_desk.h"
#include "support/wait_bound.h"

#include "app/my_app.h"
#include "widgets/behaviour/focus_mark.h"
#include "widgets/behaviour/focus_return.h"
#include "widgets/behaviour/painted_parts.h"
#include "widgets/common/floating_add_button.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/shell/dashboard_screen.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

enum class Write { Edit, Add, Delete };

// One write a person makes from a list by the keyboard alone: the control
// of a record (or the list's add button) reached by Tab, Enter on it, the
// entry of the menu it opens when it opens one, the dialog's first field
// written in when adding, and the dialog's confirming button reached by Tab
// and pressed by Enter.
struct SaveCase {
    const char *name;
    QString route;
    Write write;
    QString control;   // the object name of the control pressed ("" : the floating add button)
    QStringList keys;  // keys pressed once the control has the keyboard ("Home", "Right")
    QString entry;     // the menu entry chosen, when the control opens a menu
    QString confirm;   // the text of the dialog's button that sends
};

// The record a delete removes is the one the add of the same screen made:
// its name, typed in the add dialog.
QString addedName(const QString &route) { return QStringLiteral("Tour %1").arg(route.mid(1)); }

const QList<SaveCase> &cases()
{
    static const QList<SaveCase> all{
        {"roles edit", Routes::roleManagement, Write::Edit, u"editRole"_qs, {}, {}, u"Salvar"_qs},
        {"roles add", Routes::roleManagement, Write::Add, {}, {}, {}, u"Salvar"_qs},
        {"roles delete", Routes::roleManagement, Write::Delete, u"deleteRole"_qs, {}, {}, u"Excluir"_qs},
        {"departments edit", Routes::departmentManagement, Write::Edit, u"editDepartment"_qs, {}, {}, u"Salvar"_qs},
        {"units edit", Routes::unidadesAdmin, Write::Edit, u"editUnit"_qs, {}, {}, u"Salvar"_qs},
        {"users role", Routes::userManagement, Write::Edit, u"userMenuButton"_qs, {}, u"Editar Cargo"_qs,
         u"Salvar"_qs},
        {"passwords add", Routes::convenioPasswords, Write::Add, u"addPassword"_qs, {}, {}, u"Adicionar"_qs},
        {"prices edit", u"prices"_qs, Write::Edit, u"precosTable"_qs, {u"Home"_qs, u"Right"_qs}, {}, u"Salvar"_qs},
    };
    return all;
}

QList<QDialog *> shownDialogs()
{
    QList<QDialog *> shown;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(top); dialog && dialog->isVisible())
            shown << dialog;
    return shown;
}

QString plain(QString text)
{
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}

// A record's control of `name` in `screen`: for an edit the second record's
// (the first's when there is only one), for a delete the one of the record the
// add made.
QWidget *controlIn(QWidget *screen, const SaveCase &c)
{
    const auto shown = [](const QWidget *w) { return w->isVisible() && w->isEnabled(); };
    if (c.control.isEmpty()) {
        for (auto *add : screen->findChildren<FloatingAddButton *>())
            if (shown(add))
                return add;
        return nullptr;
    }
    QWidget *first = nullptr;
    for (QWidget *w : screen->findChildren<QWidget *>(c.control)) {
        if (!shown(w))
            continue;
        // An edit starts from the second record, so that the first one,
        // where a lost place would also land, is not taken for it.
        if (c.write == Write::Edit && !FocusReturn::recordOf(w))
            return w;
        if (c.write == Write::Edit && !first) {
            first = w;
            continue;
        }
        if (c.write != Write::Delete)
            return w;
        QWidget *record = FocusReturn::recordOf(w);
        for (QLabel *label : record ? record->findChildren<QLabel *>() : QList<QLabel *>())
            if (label->text() == addedName(c.route))
                return w;
    }
    return first;
}

Qt::Key keyNamed(const QString &name)
{
    return name == u"Right" ? Qt::Key_Right : name == u"Left" ? Qt::Key_Left : name == u"Home" ? Qt::Key_Home
                                                                                                : Qt::Key_Down;
}

// The record the keyboard is on: a record's control, or the part of a view
// that paints its rows.
struct OnRecord {
    QVariant id;
    QString kind;
    QList<QVariant> neighbours;
};
OnRecord onRecord(QWidget *focus)
{
    OnRecord on;
    if (!focus)
        return on;
    if (PaintedParts *parts = PaintedParts::of(focus)) {
        on.id = parts->currentId();
        on.kind = focus->objectName();
        return on;
    }
    if (FocusReturn::recordOf(focus)) {
        const FocusReturn::Place place = FocusReturn::placeOf(focus);
        on.id = place.id;
        on.kind = place.kind;
        on.neighbours = place.neighbours;
    }
    return on;
}

} // namespace

// Each write in a window of 1600 px without a window manager, and of 800 px
// framed by openbox.
void KeyboardTour::saveRows()
{
    QTest::addColumn<int>("index");
    for (const char *how : {"bare 1600", "openbox 800"})
        for (qsizetype i = 0; i < cases().size(); ++i)
            QTest::addRow("%s %s", cases().at(i).name, how) << int(i);
}

QStringList KeyboardTour::saveFaults(RealScreen::Desk &desk, const QString &row)
{
    qsizetype index = 0;
    while (index < cases().size() && !row.startsWith(QString::fromUtf8(cases().at(index).name) + u' '))
        ++index;
    if (index == cases().size())
        return {QStringLiteral("no write \"%1\"").arg(row)};
    const SaveCase &c = cases().at(index);
    const bool framed = row.endsWith(u"openbox 800");
    if (!desk.placeWindow(framed, framed ? QSize(800, 600) : QSize(1600, 1000)))
        return {QStringLiteral("the window is not active at its size")};
    Navigator *navigator = desk.window()->navigator();
    QStringList faults;
    QWidget *screen = nullptr;
    if (c.route == u"prices") {
        // The price table lies under the plans section.
        desk.dashboard()->onNavItemTapped(DashboardScreen::convenios);
        screen = desk.window();
    } else if (!navigator->pushNamed(c.route)) {
        return {QStringLiteral("no screen %1").arg(c.route)};
    }
    const int depth = navigator->depth();
    desk.settle();
    if (!screen)
        screen = navigator->currentWidget();

    QPointer<QWidget> control;
    QPointer<QWidget> opener;
    OnRecord before;
    QList<QDialog *> kept;
    QPointer<QDialog> dialog;
    int tabs = 0;
    int waits = 0;
    QStringList passed;
    int step = 0;
    bool done = false;
    QString fault;
    QTimer driver;
    driver.setInterval(60);
    // Each step runs from the timer, in whatever loop is running (a dialog
    // run by exec() holds the key that opened it): true once it is done.
    const QList<std::function<bool()>> steps{
        // The control, reached by Tab from where the screen put the keyboard.
        [&] {
            // The window has the keyboard (a window manager just started or
            // stopped may take it away a moment after the window was placed):
            // a person would click it.
            if (QApplication::activeWindow() != desk.window()) {
                if (++waits % 15 == 1)
                    desk.window()->activateWindow();
                return false;
            }
            if (!control && !(control = controlIn(screen, c)))
                return false;
            QWidget *focus = QApplication::focusWidget();
            if (focus == control || (focus && focus->focusProxy() == control))
                return true;
            if (++tabs > 400) {
                fault = QStringLiteral("Tab never reaches %1").arg(describe(control));
                return true;
            }
            QTest::keyClick(focus ? focus : desk.window(), Qt::Key_Tab);
            return false;
        },
        [&] {
            for (const QString &key : c.keys)
                QTest::keyClick(QApplication::focusWidget(), keyNamed(key));
            opener = QApplication::focusWidget();
            before = onRecord(opener);
            if (c.write != Write::Add && !before.id.isValid())
                fault = QStringLiteral("%1 lies in no record of its list").arg(describe(opener));
            kept = shownDialogs();
            QTest::keyClick(opener, Qt::Key_Return);
            return true;
        },
        // The menu's entry, by the arrows and Enter.
        [&] {
            if (c.entry.isEmpty())
                return true;
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return false;
            if (menu->activeAction() && plain(menu->activeAction()->text()) == c.entry) {
                QTest::keyClick(menu, Qt::Key_Return);
                return true;
            }
            if (++tabs > 420) {
                fault = QStringLiteral("no entry \"%1\" in the menu").arg(c.entry);
                return true;
            }
            QTest::keyClick(menu, Qt::Key_Down);
            return false;
        },
        // The dialog, with the keyboard in it.
        [&] {
            for (QDialog *shown : shownDialogs())
                if (!kept.contains(shown))
                    dialog = shown;
            if (!dialog || QApplication::activeWindow() != dialog)
                return false;
            if (c.write == Write::Add)
                QTest::keyClicks(QApplication::focusWidget(), addedName(c.route));
            tabs = 0;
            return true;
        },
        // Its confirming button, reached by Tab, pressed by Enter; an add
        // writes in each empty field on the way.
        [&] {
            QWidget *focus = QApplication::focusWidget();
            // A drop-down's list open: its first entry chosen.
            if (QWidget *popup = QApplication::activePopupWidget()) {
                QTest::keyClick(focus ? focus : popup, Qt::Key_Down);
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : popup, Qt::Key_Return);
                return false;
            }
            if (auto *field = qobject_cast<QLineEdit *>(focus);
                field && c.write == Write::Add && field->text().isEmpty() && !field->isReadOnly())
                QTest::keyClicks(field, addedName(c.route));
            if (auto *choice = qobject_cast<QComboBox *>(focus); choice && c.write == Write::Add && choice->currentIndex() < 0)
                QTest::keyClick(choice, Qt::Key_Down);
            auto *button = qobject_cast<QPushButton *>(focus);
            if (button && plain(button->text()).compare(c.confirm, Qt::CaseInsensitive) == 0) {
                QTest::keyClick(button, Qt::Key_Return);
                return true;
            }
            passed << describe(focus);
            if (++tabs > 60) {
                fault = QStringLiteral("Tab never reaches \"%1\" in the dialog (%2)").arg(c.confirm, passed.join(u", "));
                return true;
            }
            QTest::keyClick(focus ? focus : dialog.data(), Qt::Key_Tab);
            return false;
        },
        // Every dialog closed and the list drawn anew.
        [&] { return shownDialogs().size() <= kept.size() && desk.settle(); },
    };
    QObject::connect(&driver, &QTimer::timeout, &driver, [&] {
        if (done)
            return;
        if (steps.at(step)() && (!fault.isEmpty() || ++step == steps.size())) {
            done = true;
            driver.stop();
        }
    });
    driver.start();
    if (!QTest::qWaitFor([&] { return done; }, TestWait::boundMs * 4))
        faults << QStringLiteral("%1: the write did not end (step %2, %3 active, the keyboard on %4)")
                      .arg(QString::fromUtf8(c.name))
                      .arg(step)
                      .arg(describe(QApplication::activeWindow()), describe(QApplication::focusWidget()));
    if (!fault.isEmpty())
        faults << fault;
    // What the list does once drawn (on the turn after) and the ring.
    QTest::qWait(300);
    if (faults.isEmpty()) {
        QWidget *focus = QApplication::focusWidget();
        const OnRecord after = onRecord(focus);
        const QString where = QStringLiteral("after %1 the keyboard is on %2").arg(QString::fromUtf8(c.name), describe(focus));
        if (!focus || focus->window() != desk.window())
            faults << where + QStringLiteral(", not in the window");
        else if (c.write == Write::Add && focus != opener && !after.id.isValid())
            faults << where + QStringLiteral("; the add opened from %1").arg(describe(opener));
        else if (c.write == Write::Edit && (after.id != before.id || after.kind != before.kind))
            faults << where + QStringLiteral(", not on the record it edited (%1)").arg(before.id.toString());
        else if (c.write == Write::Delete && !before.neighbours.contains(after.id))
            faults << where + QStringLiteral(", not on a neighbour of the record deleted");
        else if (!FocusMark::isShown(focus))
            faults << where + QStringLiteral(", without the ring (the keyboard did it)");
    }
    // The picture, to be looked at: the ring on the record.
    RealScreen::screenPicture().save(RealScreen::picturesFolder(QStringLiteral("real_screen_tour"))
                                     + QStringLiteral("/saves_%1.png").arg(QString(row).replace(u' ', u'_')));
    for (QDialog *shown : shownDialogs())
        if (!kept.contains(shown))
            shown->reject();
    while (navigator->depth() >= depth && navigator->depth() > 1)
        navigator->pop();
    return faults;
}
