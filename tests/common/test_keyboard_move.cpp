// Moves by keyboard where the lists' own suites do not reach: the places'
// sub-menus (a level every place shares left out, the current place not to
// be chosen), and the item's menu opened by the menu key and Shift+F10 from
// a control inside it, the press of a mouse button keeping its own meaning.

#include "widgets/behaviour/keyboard_move.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using KeyboardMove::Movable;
using KeyboardMove::Place;
using KeyboardMove::Step;

namespace {

QStringList texts(const QMenu *menu)
{
    QStringList out;
    for (QAction *action : menu->actions())
        out << (action->isEnabled() ? action->text() : QLatin1Char('(') + action->text() + QLatin1Char(')'));
    return out;
}

QMenu *subMenu(const QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions())
        if (action->text() == text)
            return action->menu();
    return nullptr;
}

Place place(const QStringList &path, bool current = false)
{
    Place out;
    out.path = path;
    out.current = current;
    return out;
}

} // namespace

class KeyboardMoveTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The entries under "Mover para", level by level (a level every place
    // shares is not one to choose from); "(…)" marks a disabled entry.
    void placesMenu_data()
    {
        QTest::addColumn<QList<QStringList>>("paths");
        QTest::addColumn<int>("current");   // the index of the item's own place, or -1
        QTest::addColumn<QStringList>("top");
        QTest::addColumn<QStringList>("underFirst");
        QTest::newRow("one unit: its days")
            << QList<QStringList>{{"Centro", "Segunda", "08h"}, {"Centro", "Segunda", "13h"}, {"Centro", "Terça", "08h"}}
            << 0 << QStringList{"Segunda", "Terça"} << QStringList{"(08h)", "13h"};
        QTest::newRow("two units")
            << QList<QStringList>{{"Centro", "Segunda", "08h"}, {"Barra", "Segunda", "08h"}, {"Centro", "Terça", "08h"}}
            << -1 << QStringList{"Centro", "Barra"} << QStringList{"Segunda", "Terça"};
        QTest::newRow("one level") << QList<QStringList>{{"A fazer"}, {"Feito"}} << 0 << QStringList{"(A fazer)", "Feito"}
                                   << QStringList{};
    }
    void placesMenu()
    {
        QFETCH(QList<QStringList>, paths);
        QFETCH(int, current);
        QFETCH(QStringList, top);
        QFETCH(QStringList, underFirst);
        QList<Place> places;
        for (qsizetype i = 0; i < paths.size(); ++i)
            places << place(paths.at(i), i == current);
        QMenu menu;
        QStringList chosen;
        QMenu *moves = KeyboardMove::addPlaces(&menu, places, [&](const Place &p) { chosen << p.path.join(u'/'); });
        QVERIFY(moves);
        QCOMPARE(texts(&menu), QStringList{KeyboardMove::placesText()});
        QCOMPARE(texts(moves), top);
        if (!underFirst.isEmpty())
            QCOMPARE(texts(subMenu(moves, top.first())), underFirst);
        // The last place's entry hands that place over.
        QMenu *level = moves;
        const QStringList &last = paths.last();
        QAction *entry = nullptr;
        for (const QString &name : last) {
            for (QAction *action : level->actions())
                if (action->text() == name || action->text() == QStringLiteral("(%1)").arg(name))
                    entry = action;
            if (entry && entry->menu())
                level = entry->menu();
        }
        QVERIFY(entry && !entry->menu());
        entry->trigger();
        QCOMPARE(chosen, QStringList{last.join(u'/')});

        // Nowhere to go but where it is: no entry at all.
        QMenu alone;
        QVERIFY(!KeyboardMove::addPlaces(&alone, {place({"Centro"}, true)}, [](const Place &) {}));
        QVERIFY(alone.actions().isEmpty());
    }

    // The menu key (a context menu of keyboard origin, on the focused
    // control inside the item) and Shift+F10 open the item's moves; a press
    // of the right button does not.
    void menuKeyOpensTheMoves()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *item = new QWidget;
        auto *button = new QPushButton(QStringLiteral("Abrir"), item);
        button->setObjectName(QStringLiteral("inside"));
        layout->addWidget(item);
        Movable *movable = Movable::install(item, QStringLiteral("1"));
        QCOMPARE(Movable::of(button), movable);
        QCOMPARE(Movable::install(item, QStringLiteral("2")), movable);
        QList<Step> taken;
        movable->setSteps({Step::Up, Step::Down}, [](Step step) { return step == Step::Down; },
                          [&](Step step) { taken << step; });
        movable->setPlaces([] { return QList<Place>{place({"Coluna A"}, true), place({"Coluna B"})}; });
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        button->setFocus(Qt::TabFocusReason);
        const auto openMenu = [item] {
            QMenu *found = nullptr;
            for (QMenu *menu : item->findChildren<QMenu *>(QStringLiteral("moveMenu")))
                if (menu->isVisible())
                    found = menu;
            return found;
        };

        QContextMenuEvent mouse(QContextMenuEvent::Mouse, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(button, &mouse);
        QVERIFY(!openMenu());
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(button, &key);
        QMenu *menu = openMenu();
        QVERIFY(menu);
        QCOMPARE(texts(menu), (QStringList{u"Mover para baixo"_qs, u"Mover para"_qs}));
        menu->close();
        QTRY_VERIFY(!openMenu());
        // The offscreen platform leaves a closed popup's window active.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QTest::keyClick(button, Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY((menu = openMenu()));
        menu->actions().first()->trigger();
        menu->close();
        QCOMPARE(taken, QList<Step>{Step::Down});
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Ctrl+Up where the item goes no higher does nothing, and takes
        // nothing else either.
        QTest::keyClick(button, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(taken, QList<Step>{Step::Down});
    }
};

QTEST_MAIN(KeyboardMoveTest)
#include "test_keyboard_move.moc"
