// The keyboard on a real screen, as a receptionist who types all day uses
// it: the application's window on an X server of its own, without a window
// manager and under openbox, signed in to the development backend by keys
// alone (xdotool). What is typed at once lands in the sign-in form; Esc on
// the pinned notices leaves the keyboard in the window; and under a window
// manager a click on the dimmed window, its title bar or its maximise button
// leaves the keyboard with the open dialog, as does closing a picture opened
// over the pinned notices: Esc still closes the dialog.

#include "support/child_process.h"
#include "support/devserver_process.h"
#include "support/network_watch.h"
#include "support/real_screen.h"
#include "support/real_screen_desk.h"
#include "support/test_env.h"

#include "app/my_app.h"
#include "utils/api_constants.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/text_field.h"
#include "widgets/doctors/add_medico_dialog.h"
#include "widgets/shell/dashboard_header.h"
#include "widgets/shell/dashboard_screen.h"
#include "widgets/shell/login_form_card.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

#include <memory>

namespace {

using RealScreen::click;
using RealScreen::globalRect;
using RealScreen::keys;
using RealScreen::pointAt;
using RealScreen::screenPicture;

using RealScreen::shownDialog;

// The X window the X server gives the keyboard to (0 for none or the root).
WId keyboardWindow()
{
    QByteArray output;
    if (ChildProcess::run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}, 10000, &output) != 0)
        return 0;
    return output.trimmed().toULongLong();
}

// `window` has the keyboard: the X server sends it the keys and the
// application takes it for the active window.
bool hasKeyboard(QWidget *window)
{
    return keyboardWindow() == window->winId() && QApplication::activeWindow() == window;
}

QString nameOf(const QWidget *widget)
{
    return widget ? QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(widget->metaObject()->className()),
                                                    widget->objectName())
                  : QStringLiteral("nothing");
}

// Rejects a dialog the moment its window is first on the screen.
class ClosesWhenExposed : public QObject {
public:
    explicit ClosesWhenExposed(QDialog *dialog) : m_dialog(dialog) { dialog->windowHandle()->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && m_dialog && m_dialog->windowHandle() == watched
            && m_dialog->windowHandle()->isExposed() && m_dialog->isVisible())
            m_dialog->reject();
        return false;
    }

private:
    QPointer<QDialog> m_dialog;
};

} // namespace

class RealScreenFocusTest : public QObject {
    Q_OBJECT

    RealScreen::Desk m_desk;
    QString m_shots;

    // The shown one: the application root shows the sign-in screen itself
    // at start, the navigator after signing out.
    template<typename T>
    T *shown() const
    {
        for (T *widget : m_desk.window()->findChildren<T *>())
            if (widget->isVisible())
                return widget;
        return nullptr;
    }
    LoginFormCard *loginForm() const { return shown<LoginFormCard>(); }
    DashboardScreen *dashboard() const { return shown<DashboardScreen>(); }

    void useWindowManager(bool on)
    {
        if (on)
            QVERIFY2(RealScreen::screen()->startWindowManager(), "openbox did not take the screen");
        else
            RealScreen::screen()->stopWindowManager();
        QVERIFY(QTest::qWaitForWindowExposed(m_desk.window()));
        // A manager that takes the screen frames the window and gives it no
        // keyboard: the window is brought forward, as the person would.
        if (on) {
            QVERIFY2(RealScreen::framed(m_desk.window()), "openbox did not frame the window");
            m_desk.window()->activateWindow();
            QTRY_VERIFY(hasKeyboard(m_desk.window()));
        }
    }

    // Types the sample administrator's sign-in where the keyboard is, with
    // the pointer resting on the window, and waits for the pinned notices.
    void signInByKeyboard()
    {
        QTRY_VERIFY(loginForm() && loginForm()->isVisible());
        LoginFormCard *form = loginForm();
        QVERIFY(pointAt(globalRect(m_desk.window()).center()));
        QTRY_COMPARE(m_desk.window()->focusWidget(), form->credentialField()->lineEdit());
        QVERIFY(RealScreen::type(QStringLiteral("admin@varena.com.br")));
        QTRY_COMPARE(form->credentialField()->text(), u"admin@varena.com.br"_qs);
        QVERIFY(keys({QStringLiteral("Tab")}));
        QVERIFY(RealScreen::type(QStringLiteral("varena123")));
        QTRY_COMPARE(form->passwordField()->text(), u"varena123"_qs);
        QVERIFY(keys({QStringLiteral("Return")}));
        QTRY_VERIFY(dashboard() && dashboard()->isVisible());
        QDialog *carousel = nullptr;
        QTRY_VERIFY((carousel = shownDialog("PinnedNoticesCarouselDialog")) != nullptr);
        QTRY_COMPARE(QApplication::activeWindow(), carousel);
    }

    void signOut()
    {
        dashboard()->header()->onMenuSelected(DashboardHeader::logoutEntry);
        QTRY_VERIFY(loginForm() && loginForm()->isVisible());
        QVERIFY(m_desk.network()->settle(TestWait::boundMs, 300));
    }

    // The keyboard is with `dialog`: it is the active window and a letter
    // typed lands in `field` of it.
    void keyboardWith(QDialog *dialog, QLineEdit *field, const QString &where)
    {
        // What the click sets off (the manager activating the window below,
        // the dialog taking the activation back) has no event of its own to
        // wait for: the keyboard must stay with the dialog once it is over.
        QTest::qWait(300);
        QTRY_VERIFY2(hasKeyboard(dialog),
                     qPrintable(QStringLiteral("after %1 the active window is %2")
                                    .arg(where, nameOf(QApplication::activeWindow()))));
        const QString before = field->text();
        QVERIFY(RealScreen::type(QStringLiteral("a")));
        QTRY_VERIFY2(field->text() == before + QLatin1Char('a'),
                     qPrintable(QStringLiteral("after %1 the letter went to %2").arg(where, nameOf(QApplication::focusWidget()))));
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString why = RealScreen::whyNoScreen();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        m_shots = RealScreen::picturesFolder(QStringLiteral("real_screen_focus"));

        // Nobody signed in: the window starts at the sign-in form.
        QVERIFY2(m_desk.startBackend(false), qPrintable(m_desk.errorString()));

        QVERIFY(m_desk.showWindow(QSize(1600, 1000)));
    }

    void cleanupTestCase()
    {
        m_desk.stop();
    }

    void cleanup()
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QDialog *>(top); dialog && dialog->isVisible())
                dialog->reject();
        if (dashboard())
            signOut();
    }

    // Signed in by keys alone, Esc on the pinned notices gives the keyboard
    // back to the window: Tab moves on from there. Signed out, the keyboard
    // waits in the sign-in form again.
    void thePinnedNoticesGiveTheKeyboardBack_data()
    {
        QTest::addColumn<bool>("windowManager");
        QTest::newRow("without a window manager") << false;
        QTest::newRow("under openbox") << true;
    }
    void thePinnedNoticesGiveTheKeyboardBack()
    {
        QFETCH(bool, windowManager);
        useWindowManager(windowManager);
        signInByKeyboard();
        QPointer<QDialog> carousel = shownDialog("PinnedNoticesCarouselDialog");

        QVERIFY(keys({QStringLiteral("Escape")}));
        QTRY_VERIFY(!carousel || !carousel->isVisible());
        QTRY_VERIFY(hasKeyboard(m_desk.window()));
        QWidget *focused = nullptr;
        QTRY_VERIFY((focused = QApplication::focusWidget()) != nullptr);
        QVERIFY(m_desk.window()->isAncestorOf(focused));
        QVERIFY(keys({QStringLiteral("Tab")}));
        QTRY_VERIFY2(QApplication::focusWidget() && QApplication::focusWidget() != focused,
                     qPrintable(QStringLiteral("Tab left the keyboard on %1").arg(nameOf(focused))));
        screenPicture().save(m_shots + QStringLiteral("/after_pinned_notices_%1.png").arg(windowManager));

        signOut();
        QTRY_COMPARE(QApplication::focusWidget(), loginForm()->credentialField()->lineEdit());
    }

    // Under openbox, what activates the window below an open dialog leaves
    // the keyboard with the dialog: a click on the title bar, or a picture
    // opened over the pinned notices and closed again; with a modal form, a
    // click on the dimmed window, its title bar or its maximise button.
    void aClickOnTheWindowLeavesTheKeyboardWithTheDialog()
    {
        useWindowManager(true);
        signInByKeyboard();
        QPointer<QDialog> carousel = shownDialog("PinnedNoticesCarouselDialog");
        const QRect frame = m_desk.window()->frameGeometry();
        QVERIFY2(frame.top() < m_desk.window()->geometry().top(), "the window has no title bar");
        const QPoint titleBar(frame.left() + frame.width() / 3, (frame.top() + m_desk.window()->geometry().top()) / 2);

        // The pinned notices: the title bar, then a picture's viewer closed.
        QVERIFY(pointAt(titleBar));
        QVERIFY(click());
        QTest::qWait(300);   // see keyboardWith()
        QTRY_VERIFY(hasKeyboard(carousel));
        QWidget *picture = nullptr;
        for (QWidget *w : carousel->findChildren<QWidget *>(QStringLiteral("noticeImage")))
            if (w->isVisible() && globalRect(carousel).contains(globalRect(w).center()))
                picture = w;
        QVERIFY(picture);
        QVERIFY(pointAt(globalRect(picture).center()));
        QVERIFY(click());
        QPointer<QDialog> viewer;
        QTRY_VERIFY((viewer = shownDialog("NoticeImageDialog")) != nullptr);
        QTRY_COMPARE(QApplication::activeWindow(), viewer.data());
        QVERIFY(keys({QStringLiteral("Escape")}));
        QTRY_VERIFY(!viewer || !viewer->isVisible());
        QTRY_VERIFY(hasKeyboard(carousel));
        QVERIFY(keys({QStringLiteral("Escape")}));
        QTRY_VERIFY(!carousel || !carousel->isVisible());
        QTRY_VERIFY(hasKeyboard(m_desk.window()));

        // A modal form (the doctor form, as the doctors' section opens it).
        QPointer<QDialog> form = new AddMedicoDialog(std::nullopt, {}, dashboard());
        DialogRunner::open(form, dashboard(), [](int) {});
        QTRY_COMPARE(QApplication::activeWindow(), form.data());
        QLineEdit *name = nullptr;
        QTRY_VERIFY((name = qobject_cast<QLineEdit *>(QApplication::focusWidget())) != nullptr);
        const QPoint dimmed(frame.left() + 40, m_desk.window()->geometry().bottom() - 40);
        QVERIFY(!globalRect(form).contains(dimmed));
        const QPoint maximise(frame.right() - 26, titleBar.y());
        for (const auto &[where, at] : {std::pair{QStringLiteral("a click on the dimmed window"), dimmed},
                                        std::pair{QStringLiteral("a click on the title bar"), titleBar},
                                        std::pair{QStringLiteral("a click on the maximise button"), maximise}}) {
            QVERIFY(pointAt(at));
            QVERIFY(click());
            keyboardWith(form, name, where);
            screenPicture().save(m_shots + QStringLiteral("/form_after_%1.png").arg(where.section(QLatin1Char(' '), -2)));
        }
        QTRY_VERIFY(m_desk.window()->isMaximized());
        QVERIFY(keys({QStringLiteral("Escape")}));
        QTRY_VERIFY(!form || !form->isVisible());
        QTRY_VERIFY(hasKeyboard(m_desk.window()));
        m_desk.window()->showNormal();
    }

    // A dialog closed as soon as it is on the screen, before the X server
    // has told the application it gave it the keyboard, still gives the
    // keyboard back to its window: the window asks for it whatever the
    // application thinks is active.
    void aDialogClosedAtOnceGivesTheKeyboardBack_data()
    {
        QTest::addColumn<bool>("windowManager");
        QTest::newRow("without a window manager") << false;
        QTest::newRow("under openbox") << true;
    }
    void aDialogClosedAtOnceGivesTheKeyboardBack()
    {
        QFETCH(bool, windowManager);
        useWindowManager(windowManager);
        QWidget *window = m_desk.window();
        // A click on the window's own background gives the application the
        // X server's time of now, so its request for the keyboard is not
        // older than the manager's last (one that went may have held it).
        QVERIFY(pointAt(globalRect(window).topLeft() + QPoint(2, 2)));
        QVERIFY(click());
        QVERIFY(QTest::qWaitFor([&] {
            if (!hasKeyboard(window))
                window->activateWindow();
            return hasKeyboard(window);
        }, TestWait::boundMs));
        for (int round = 0; round < 5; ++round) {
            QPointer<QDialog> dialog = new QDialog(window);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            new QLineEdit(dialog);
            dialog->winId();
            ClosesWhenExposed closer(dialog);
            dialog->open();
            QTRY_VERIFY(!dialog || !dialog->isVisible());
            QTRY_VERIFY2(hasKeyboard(window), qPrintable(QStringLiteral("round %1: the keyboard is on window %2")
                                                              .arg(round)
                                                              .arg(keyboardWindow())));
        }
    }
};

int main(int argc, char *argv[]) { return RealScreen::exec<RealScreenFocusTest>(argc, argv, __FILE__); }

#include "test_real_screen_focus.moc"
