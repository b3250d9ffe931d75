// The settings page as a person sees it: who gets the user-management entry
// (also when the profile arrives while the page is open), switches that
// only move, "Idioma" and "Sobre".

#include "support/keyboard.h"
#include "support/signed_in.h"

#include "app/app_setup.h"
#include "widgets/admin/user_management_screen.h"
#include "widgets/shell/settings_page.h"
#include "widgets/shell/toggle_switch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>

namespace {

struct Fixture {
    SignedInWindow w;
    SettingsPage *page = nullptr;

    // `profile` empty: nobody's profile is loaded yet.
    bool open(const QByteArray &profile)
    {
        w.backend.on("GET", u"/api/users"_qs, FakeReply::json(200, R"({"users":[],"total_count":0})"));
        if (!w.start(profile))
            return false;
        page = w.build<SettingsPage>(Routes::settings);
        if (!page)
            return false;
        w.app->navigator()->push(page);
        return QTest::qWaitForWindowExposed(w.app.get());
    }
    // The entries of "Geral" shown, in order.
    QStringList generalEntries() const
    {
        QStringList out;
        for (QAbstractButton *entry : {page->languageEntry(), page->aboutEntry(), page->userManagementEntry()}) {
            if (entry->isVisibleTo(page))
                out << entry->text();
        }
        return out;
    }
};

} // namespace

class SettingsPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // As the application names itself at start.
    void initTestCase() { QApplication::setApplicationDisplayName(u"Intranet Varena"_qs); }

    void userManagementOnlyForAdmin_data()
    {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<bool>("offered");
        QTest::newRow("admin") << SignedIn::profile(u"admin"_qs) << true;
        QTest::newRow("master") << SignedIn::profile(u"master"_qs) << false;
        QTest::newRow("gerente") << SignedIn::profile(u"gerente"_qs) << false;
        QTest::newRow("colaborador") << SignedIn::profile() << false;
        QTest::newRow("no profile") << QByteArray() << false;
    }
    void userManagementOnlyForAdmin()
    {
        QFETCH(QByteArray, profile);
        QFETCH(bool, offered);
        Fixture f;
        QVERIFY(f.open(profile));
        QStringList expected{u"Idioma"_qs, u"Sobre"_qs};
        if (offered)
            expected << u"Gerenciamento de Usuários"_qs;
        QCOMPARE(f.generalEntries(), expected);
        if (!offered)
            return;
        QTest::mouseClick(f.page->userManagementEntry(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<UserManagementScreen *>(f.w.app->navigator()->top()));
    }

    // An administrator's profile that arrives while the page is open adds
    // the entry; signing out of it (no profile) takes it away.
    void theEntryFollowsTheProfile()
    {
        Fixture f;
        QVERIFY(f.open(QByteArray()));
        QCOMPARE(f.generalEntries(), (QStringList{u"Idioma"_qs, u"Sobre"_qs}));
        QVERIFY(SignedIn::signIn(f.w.backend, *f.w.profiles(), SignedIn::profile(u"admin"_qs)));
        QCOMPARE(f.generalEntries(), (QStringList{u"Idioma"_qs, u"Sobre"_qs, u"Gerenciamento de Usuários"_qs}));
        QVERIFY(SignedIn::signIn(f.w.backend, *f.w.profiles(), SignedIn::profile(u"master"_qs)));
        QCOMPARE(f.generalEntries(), (QStringList{u"Idioma"_qs, u"Sobre"_qs}));
    }

    // The switches move and nothing else happens; a new page starts with
    // dark mode off and notifications on again. "Idioma" says it is not
    // built; "Sobre" opens the about box with the application's name.
    void switchesLanguageAndAbout()
    {
        Fixture f;
        QVERIFY(f.open(SignedIn::profile(u"admin"_qs)));
        const int requests = int(f.w.backend.requests().size());
        QVERIFY(!f.page->darkModeSwitch()->isChecked());
        QVERIFY(f.page->notificationsSwitch()->isChecked());
        QTest::mouseClick(f.page->darkModeSwitch(), Qt::LeftButton);
        QTest::mouseClick(f.page->findChild<QAbstractButton *>(u"notificationsEntry"_qs), Qt::LeftButton);
        QVERIFY(f.page->darkModeSwitch()->isChecked());
        QVERIFY(!f.page->notificationsSwitch()->isChecked());
        QTest::qWait(50);   // nothing to wait for: nothing is asked
        QCOMPARE(int(f.w.backend.requests().size()), requests);

        QTest::mouseClick(f.page->languageEntry(), Qt::LeftButton);
        QTRY_COMPARE(f.w.snackText(), u"Tela de idioma ainda não implementada."_qs);
        QCOMPARE(f.w.snack()->kind(), SnackBar::Kind::Default);

        QTest::mouseClick(f.page->aboutEntry(), Qt::LeftButton);
        QMessageBox *about = nullptr;
        QTRY_VERIFY((about = f.w.dialog<QMessageBox>(u"aboutBox"_qs)));
        QCOMPARE(about->text(), u"Intranet Varena"_qs);
        about->accept();

        f.w.app->navigator()->pop();
        auto *again = f.w.build<SettingsPage>(Routes::settings);
        f.w.app->navigator()->push(again);
        QVERIFY(!again->darkModeSwitch()->isChecked());
        QVERIFY(again->notificationsSwitch()->isChecked());
    }

    // Each switch is one stop of the Tab order: its row hands the keyboard
    // to the switch, which space and Enter toggle. (Last: it installs the
    // application's behaviours.)
    void eachSwitchIsOneStop()
    {
        AppSetup::applyLooksAndBehaviour(*qApp);
        Fixture f;
        QVERIFY(f.open(SignedIn::profile(u"admin"_qs)));
        QVERIFY(Keyboard::becomesActive(f.w.app.get()));
        ToggleSwitch *dark = f.page->darkModeSwitch();
        ToggleSwitch *notifications = f.page->notificationsSwitch();
        dark->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), dark);
        // Round the page's whole cycle: each switch once, its row never.
        QStringList stops;
        for (int i = 0; i < 60; ++i) {
            Keyboard::press(Qt::Key_Tab);
            QWidget *now = QApplication::focusWidget();
            if (now == dark)
                break;
            stops << (now ? now->objectName() : QString());
        }
        QCOMPARE(stops.count(u"notificationsSwitch"_qs), 1);
        QVERIFY2(!stops.contains(u"darkModeEntry"_qs) && !stops.contains(u"notificationsEntry"_qs),
                 qPrintable(stops.join(u", ")));
        QCOMPARE(QApplication::focusWidget(), dark);
        Keyboard::press(Qt::Key_Space);
        QVERIFY(dark->isChecked());
        Keyboard::press(Qt::Key_Return);
        QVERIFY(!dark->isChecked());
        // A click on the row gives the keyboard to its switch.
        QTest::mouseClick(f.page->findChild<QAbstractButton *>(u"notificationsEntry"_qs), Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), notifications);
    }
};

QTEST_MAIN(SettingsPageTest)
#include "test_settings_page.moc"
