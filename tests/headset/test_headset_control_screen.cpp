// The headset timer's views in the window: the side prompt of every headset
// screen on the stack (and none from the floating control), the ring and
// buttons of the panel, and the floating control in the window's top layer:
// above later screens, shown and hidden by its toggle, back at (50, 100)
// when it comes again.

#include "support/fake_sound_player.h"
#include "support/keyboard.h"
#include "support/signed_in.h"

#include "platform/sound_player.h"
#include "providers/headset_timer_provider.h"
#include "widgets/headset/headset_control_screen.h"
#include "widgets/behaviour/keyboard_move.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/top_layer.h"
#include "widgets/headset/floating_headset_control.h"
#include "widgets/headset/headset_control_content.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

namespace {

struct Window : SignedInWindow {
    HeadsetTimerProvider *timer = nullptr;

    // The window and its timer, restored from what the store holds.
    bool open(std::optional<int> storedSeconds = std::nullopt)
    {
        if (storedSeconds)
            stores.preferences->setInt(QStringLiteral("timer_remainingSeconds"), *storedSeconds);
        if (!start())
            return false;
        timer = holder<HeadsetTimerProvider>();
        QSignalSpy restored(timer, &HeadsetTimerProvider::changed);
        return restored.wait(5000);
    }
    TopLayer *layer() const { return TopLayer::of(app.get()); }
    FloatingHeadsetControl *control() const { return FloatingHeadsetControl::current(layer()); }
    // A headset screen pushed by its route, once it answers the prompts.
    HeadsetControlScreen *pushScreen() const
    {
        app->navigator()->pushNamed(Routes::headsetControl);
        auto *screen = qobject_cast<HeadsetControlScreen *>(app->navigator()->top());
        return screen && QTest::qWaitFor([screen] { return screen->listens(); }, TestWait::boundMs) ? screen : nullptr;
    }
    QList<AppAlertDialog *> prompts() const
    {
        QList<AppAlertDialog *> shown;
        for (AppAlertDialog *d : app->findChildren<AppAlertDialog *>(QStringLiteral("switchSideDialog")))
            if (d->isVisible())
                shown.append(d);
        return shown;
    }
};

} // namespace

class HeadsetControlScreenTest : public QObject {
    Q_OBJECT

    FakeSoundPlayer *m_player = nullptr;

private Q_SLOTS:
    void init()
    {
        auto player = std::make_unique<FakeSoundPlayer>();
        m_player = player.get();
        Platform::setSoundPlayer(std::move(player));
    }

    // Each headset screen on the stack asks; "OK" starts the next round on
    // the other side. The floating control never asks.
    void everyScreenOnTheStackAsks()
    {
        Window w;
        QVERIFY(w.open());
        FloatingHeadsetControl::showIn(w.layer(), w.timer);
        HeadsetControlScreen *first = w.pushScreen();
        QVERIFY(first);
        HeadsetControlScreen *second = w.pushScreen();
        QVERIFY(second);
        QVERIFY(first != second);

        Q_EMIT w.timer->showAlertDialog(HeadsetTimerProvider::rightSide);
        QTRY_COMPARE(w.prompts().size(), 2);
        AppAlertDialog *prompt = w.prompts().first();
        QCOMPARE(prompt->title(), u"Hora de Trocar!"_qs);
        bool says = false;
        for (QLabel *label : prompt->findChildren<QLabel *>())
            says |= label->text() == u"Por favor, mude o fone para o lado Direito."_qs;
        QVERIFY(says);
        prompt->findChild<QPushButton *>(u"confirm"_qs)->click();
        QTRY_COMPARE(w.timer->currentSide(), HeadsetTimerProvider::rightSide);
        QVERIFY(w.timer->isRunning());
        QCOMPARE(w.prompts().size(), 1);

        // With the screens gone, only the floating control is left: no prompt.
        w.prompts().first()->reject();
        w.app->navigator()->remove(second);
        w.app->navigator()->remove(first);
        QTRY_VERIFY(w.prompts().isEmpty());
        // A prompt opens as the event is heard.
        Q_EMIT w.timer->showAlertDialog(HeadsetTimerProvider::leftSide);
        QVERIFY(w.prompts().isEmpty());
        QVERIFY(w.control());
    }

    void theRingShowsTheShareLeft_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<qreal>("fraction");
        QTest::addColumn<QString>("time");
        QTest::newRow("a full hour") << 3600 << 1.0 << "01:00:00";
        QTest::newRow("half") << 1800 << 0.5 << "00:30:00";
        QTest::newRow("nothing") << 0 << 0.0 << "00:00:00";
    }
    void theRingShowsTheShareLeft()
    {
        QFETCH(int, seconds);
        QFETCH(qreal, fraction);
        QFETCH(QString, time);
        Window w;
        QVERIFY(w.open(seconds));
        HeadsetControlScreen *screen = w.pushScreen();
        QVERIFY(screen);
        HeadsetControlContent *panel = screen->content();
        QCOMPARE(panel->ring()->fraction(), fraction);
        QCOMPARE(panel->ring()->ringColor(), QColor(0xBD, 0xBD, 0xBD));   // stopped: grey
        QCOMPARE(panel->ring()->timeLabel()->text(), time);
        QCOMPARE(panel->ring()->sideLabel()->text(), u"Esquerdo"_qs);
        QCOMPARE(panel->startPauseButton()->text(), u"Iniciar"_qs);
        QCOMPARE(panel->resetButton()->text(), u"Resetar"_qs);
    }

    void theButtonsDriveTheTimer()
    {
        Window w;
        QVERIFY(w.open(1800));
        HeadsetControlScreen *screen = w.pushScreen();
        QVERIFY(screen);
        HeadsetControlContent *panel = screen->content();
        panel->startPauseButton()->click();
        QVERIFY(w.timer->isRunning());
        QCOMPARE(panel->startPauseButton()->text(), u"Pausar"_qs);
        QCOMPARE(panel->ring()->ringColor(), QColor(0xE3, 0x06, 0x13));
        panel->startPauseButton()->click();
        QVERIFY(!w.timer->isRunning());
        QCOMPARE(panel->startPauseButton()->text(), u"Iniciar"_qs);
        panel->resetButton()->click();
        QCOMPARE(panel->ring()->fraction(), 1.0);
        QCOMPARE(panel->ring()->timeLabel()->text(), u"01:00:00"_qs);
    }

    // A toggle shows and hides the window's one control; closed by its own
    // button, or moved and toggled again, a new one stands at (50, 100).
    void theFloatingControlComesAndGoes()
    {
        Window w;
        QVERIFY(w.open());
        const auto toggle = [&w] { FloatingHeadsetControl::toggleIn(w.layer(), w.timer); };
        toggle();
        FloatingHeadsetControl *control = w.control();
        QVERIFY(control);
        QTRY_VERIFY(control->isVisible());
        QCOMPARE(control->cardPosition(), QPoint(50, 100));
        QCOMPARE(control->cardRect().width(), 380);
        toggle();
        QVERIFY(!w.control());
        QTRY_VERIFY(!w.layer()->isVisible());

        toggle();
        control = w.control();
        QVERIFY(control);
        // Let go partly outside the window: it stays there.
        const QPoint grab(30, 20);
        control->dropAt(w.app->mapToGlobal(QPoint(-60, 400)) + grab, grab);
        QCOMPARE(control->pos(), QPoint(-60, 400));
        control->closeButton()->click();
        QVERIFY(!w.control());
        toggle();
        QVERIFY(w.control());
        QCOMPARE(w.control()->cardPosition(), QPoint(50, 100));
    }

    // The keyboard moves the card as the drag does: Ctrl with an arrow while
    // the focus is in it, a step at a time, within the window; a card the
    // drag left partly outside comes back in and goes no further out. The
    // menu key offers the same moves.
    void theFloatingControlMovesByTheKeyboard()
    {
        Window w;
        QVERIFY(w.open());
        FloatingHeadsetControl::showIn(w.layer(), w.timer);
        FloatingHeadsetControl *control = w.control();
        QTRY_VERIFY(control->isVisible());
        QVERIFY(Keyboard::becomesActive(w.app.get()));
        control->closeButton()->setFocus(Qt::TabFocusReason);
        const int step = FloatingHeadsetControl::keyStep;
        Keyboard::press(Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(control->cardPosition(), QPoint(50 + step, 100));
        Keyboard::press(Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(control->cardPosition(), QPoint(50 + step, 100 + step));
        QCOMPARE(QApplication::focusWidget(), control->closeButton());
        for (int i = 0; i < 4; ++i)
            Keyboard::press(Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(control->cardPosition(), QPoint(0, 100 + step));
        Keyboard::press(Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(control->cardPosition(), QPoint(0, 100 + step));

        const QPoint grab(30, 20);
        control->dropAt(w.app->mapToGlobal(QPoint(-60, 400)) + grab, grab);
        const QPoint outside = control->cardPosition();
        Keyboard::press(Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(control->cardPosition(), outside);
        Keyboard::press(Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(control->cardPosition(), outside + QPoint(step, 0));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = control->findChild<QMenu *>(u"moveMenu"_qs)) && menu->isVisible());
        QAction *up = nullptr;
        for (QAction *action : menu->actions())
            if (action->text() == KeyboardMove::stepText(KeyboardMove::Step::Up))
                up = action;
        QVERIFY(up);
        up->trigger();
        menu->close();
        QTRY_COMPARE(control->cardPosition(), outside + QPoint(step, -step));
    }

    // Screens pushed later stay below the layer; outside the control the
    // mouse reaches the screen.
    void theControlStaysAboveLaterScreens()
    {
        Window w;
        QVERIFY(w.open());
        FloatingHeadsetControl::showIn(w.layer(), w.timer);
        FloatingHeadsetControl *control = w.control();
        QTRY_VERIFY(control->isVisible());
        w.app->navigator()->pushNamed(Routes::kanban);
        QWidget *screen = w.app->navigator()->top();
        QTRY_VERIFY(screen->isVisible());
        const QPoint onCard = control->geometry().center();
        QWidget *hit = w.app->childAt(w.layer()->mapTo(w.app.get(), onCard));
        QVERIFY(hit && (hit == control || control->isAncestorOf(hit)));
        const QPoint elsewhere(w.app->width() - 40, w.app->height() - 40);
        hit = w.app->childAt(elsewhere);
        QVERIFY(hit && (hit == screen || screen->isAncestorOf(hit)));

        // "Tela Completa" takes the card away and opens the screen.
        control->fullScreenButton()->click();
        QTRY_VERIFY(!w.control());
        QVERIFY(qobject_cast<HeadsetControlScreen *>(w.app->navigator()->top()));
    }
};

QTEST_MAIN(HeadsetControlScreenTest)
#include "test_headset_control_screen.moc"
