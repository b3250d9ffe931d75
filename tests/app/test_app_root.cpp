/*
 * Drives a complete MyApp through Qt Test and checks what its root decides: which holders exist,
 * which screen a route name builds, which screen a stored sign-in leads to, what sign-out and a
 * new sign-in do to the holders, and how text scales with the window. Each test first installs its
 * own stores and then builds its own MyApp, because the app works from what is installed by then.
 * Tests that depend on server answers also start a fake backend and register its replies before
 * the app is built. Control then passes to the navigator, whose top page is read back, with QTRY
 * checks spinning the event loop wherever the result arrives later.
 */
#include "app/app_setup.h"
#include "support/fake_backend.h"
#include "support/test_env.h"

#include "app/auth_wrapper.h"
#include "app/my_app.h"
#include "app/routes.h"
#include "controllers/chat/chat_outbox.h"
#include "models/unidade_model.h"
#include "providers/avisos_provider.h"
#include "providers/calendar_provider.h"
#include "providers/headset_timer_provider.h"
#include "providers/pensamentos_provider.h"
#include "providers/rh_badge_provider.h"
#include "providers/user_profile_provider.h"
#include "providers/user_provider.h"
#include "widgets/shell/cadastro_screen.h"
#include "widgets/plans/convenio_details_screen.h"
#include "widgets/shell/dashboard_screen.h"
#include "widgets/shell/login_screen.h"
#include "widgets/doctors/medico_details_screen.h"
#include "widgets/shell/reset_password_screen.h"
#include "widgets/shell/splash_screen.h"
#include "services/shell/auth_service.h"
#include "widgets/common/navigator.h"
#include "widgets/shell/dashboard_header.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <typeindex>

namespace {

// Joins header, payload and signature with dots, the shape of a JWT. The third part is the encoded
// text "sig" and not a computed signature, so a test controls the user id through the payload
// alone.
QString tokenFor(const QByteArray &payload)
{
    // JWT parts use the URL alphabet without padding. The 13 bytes of {"user_id":7} would encode
    // to 20 characters ending in two "=", and become 18 here.
    const auto enc = [](const QByteArray &b) {
        return QString::fromLatin1(b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    return enc(R"({"alg":"HS256"})") + u'.' + enc(payload) + u'.' + enc("sig");
}

// Gives null once another page is on top. After a sign-out the login page itself is the top page,
// so tests then cast navigator()->top() and do not go through this helper.
AuthWrapper *wrapperOf(MyApp &app) { return qobject_cast<AuthWrapper *>(app.navigator()->top()); }

} // namespace

// Qt Test calls the private slots in order of declaration. A slot with a matching _data slot runs
// once per row of that table, so each row gets fresh stores and a fresh app.
class AppRootTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the first test, so the look is set on the one QApplication that all the
    // tests share.
    void initTestCase() { AppSetup::applyLooksAndBehaviour(*qApp); }

    void holdersAreRegisteredInOrderAndMadeOnFirstLookup()
    {
        TestStores::install();
        // Declared before the app and therefore destroyed after it, so the server is still there
        // while the app shuts down. The other tests with a backend keep the same order.
        FakeBackend backend;
        QVERIFY(backend.start());
        MyApp app;
        QCOMPARE(MyApp::instance(), &app);
        // Vectors compare element by element, so a holder that is added, dropped or moved fails
        // the test. A change in registration has to be repeated here in the same position.
        const std::vector<std::type_index> expected{
            typeid(AuthService),    typeid(UserProvider),     typeid(UserProfileProvider),
            typeid(AvisosProvider), typeid(PensamentoProvider), typeid(RhBadgeProvider),
            typeid(CalendarProvider), typeid(HeadsetTimerProvider), typeid(ChatOutbox)};
        QVERIFY(app.holders().registeredTypes() == expected);
        // The first screen looked the signed-in state up; nobody asked for the others.
        QVERIFY(app.holders().isCreated<UserProfileProvider>());
        QVERIFY(!app.holders().isCreated<UserProvider>());
        QVERIFY(!app.holders().isCreated<AuthService>());
        // The first lookup makes the holder and the second must return the same pointer, so
        // callers share one instance. A type that was not registered, such as QLabel below, gives
        // null and is not created.
        UserProvider *users = app.provider<UserProvider>();
        QVERIFY(users);
        QCOMPARE(app.provider<UserProvider>(), users);
        QVERIFY(!app.provider<QLabel>());
        QCOMPARE(app.windowTitle(), u"Intranet Varena"_qs);
    }

    void namedRoutes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("screen");   // class name; empty: no route
        QTest::addColumn<QString>("token");
        QTest::newRow("root") << "/" << "AuthWrapper" << QString();
        QTest::newRow("login") << "/login" << "LoginScreen" << QString();
        QTest::newRow("register") << "/register" << "CadastroScreen" << QString();
        QTest::newRow("reset with token") << "/reset-password?token=abc" << "ResetPasswordScreen" << "abc";
        // The token is found by its key and not by its position, and is percent-decoded: %2F
        // becomes "/" and %3D becomes "=", so a%2Fb%3Dc arrives as a/b=c.
        QTest::newRow("reset token decoded") << "/reset-password?lang=pt&token=a%2Fb%3Dc" << "ResetPasswordScreen"
                                             << "a/b=c";
        // The reset route matches on the beginning of the name, while "/login/" in the last row
        // shows that login has to match exactly.
        QTest::newRow("any name beginning so") << "/reset-password/x?token=t" << "ResetPasswordScreen" << "t";
        // A reset name without a "token" parameter counts as no route at all, so the screen is not
        // built with an empty token.
        QTest::newRow("reset without token") << "/reset-password" << QString() << QString();
        QTest::newRow("reset with other parameters") << "/reset-password?tok=abc" << QString() << QString();
        QTest::newRow("unknown") << "/dashboard" << QString() << QString();
        QTest::newRow("login with a suffix") << "/login/" << QString() << QString();
    }
    void namedRoutes()
    {
        QFETCH(QString, name);
        QFETCH(QString, screen);
        QFETCH(QString, token);
        TestStores::install();
        MyApp app;
        // buildNamed makes the page without putting it on the stack, so the test owns it. Being
        // declared after the app, it is deleted first, while the holders it may use still exist.
        std::unique_ptr<QWidget> built(app.navigator()->buildNamed(name));
        if (screen.isEmpty()) {
            QVERIFY(!built);
            // An unknown name must fail without side effects: pushNamed reports false and the
            // stack keeps just its first page, hence depth 1.
            QVERIFY(!app.navigator()->pushNamed(name));
            QCOMPARE(app.navigator()->depth(), 1);
            return;
        }
        QVERIFY(built);
        // The meta-object gives the most derived class name, so a subclass would not pass. It also
        // lets the tables name screens whose headers are not included here.
        QCOMPARE(QString::fromLatin1(built->metaObject()->className()), screen);
        if (auto *reset = qobject_cast<ResetPasswordScreen *>(built.get()))
            QCOMPARE(reset->token(), token);
    }

    // Each row pairs a route with the argument handed to it. Routes that need a value are also
    // tried with an empty or a wrongly typed one, and must then build nothing.
    void routesThatTakeAValue_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<QString>("screen");   // class name; empty: no route
        Medico medico;
        medico.id = 12;
        Convenio convenio{QStringLiteral("unimed"), QStringLiteral("Unimed")};
        QTest::newRow("dashboard") << "/dashboard" << QVariant(7) << "DashboardScreen";
        QTest::newRow("dashboard without a user") << "/dashboard" << QVariant() << QString();
        // QVariant could convert the text "7" to the number 7, but the route must go by the stored
        // type and refuse it.
        QTest::newRow("dashboard with a text") << "/dashboard" << QVariant(u"7"_qs) << QString();
        QTest::newRow("own swaps") << "/shift-change-requests" << QVariant() << "ShiftChangeRequestsScreen";
        QTest::newRow("HR swaps") << "/rh-shift-change" << QVariant() << "RhShiftChangeScreen";
        QTest::newRow("doctor") << "/medico-details" << QVariant::fromValue(medico) << "MedicoDetailsScreen";
        // A valid value of another route's type is refused too, so a mix-up between the two
        // details routes does not open a screen with default data.
        QTest::newRow("doctor given a plan") << "/medico-details" << QVariant::fromValue(convenio) << QString();
        QTest::newRow("plan") << "/convenio-details" << QVariant::fromValue(convenio) << "ConvenioDetailsScreen";
        QTest::newRow("plan without one") << "/convenio-details" << QVariant() << QString();
        QTest::newRow("checklist") << "/schedule-confirmation" << QVariant() << "ScheduleConfirmationScreen";
        QTest::newRow("schedule editor") << "/escala-admin" << QVariant() << "EscalaMedicaAdminScreen";
        QTest::newRow("turn list") << "/lista-da-vez" << QVariant() << "ListaDaVezScreen";
        QTest::newRow("notice archive") << "/archived-notices" << QVariant() << "ArchivedNoticesScreen";
        QTest::newRow("headset control") << "/headset-control" << QVariant() << "HeadsetControlScreen";
        QTest::newRow("kanban") << "/kanban" << QVariant() << "KanbanScreen";
        QTest::newRow("task archive") << "/archived-tasks" << QVariant() << "ArchivedTasksScreen";
        QTest::newRow("flash cards") << "/anki" << QVariant() << "AnkiScreen";
        QTest::newRow("vacation control") << "/vacation-control" << QVariant() << "VacationControlScreen";
        QTest::newRow("vacation calendar") << "/vacation-calendar" << QVariant() << "VacationCalendarScreen";
        QTest::newRow("portal logins") << "/convenio-passwords" << QVariant() << "ConvenioPasswordManagerScreen";
        Unidade centro;
        centro.id = 1;
        centro.nome = QStringLiteral("Varena Centro");
        // The units travel as a QList<Unidade> inside the QVariant, so the caller has to wrap
        // exactly that list type.
        QTest::newRow("time slots") << "/horarios-admin" << QVariant::fromValue(QList<Unidade>{centro})
                                    << "HorariosAdminScreen";
        QTest::newRow("time slots without units") << "/horarios-admin" << QVariant() << QString();
        QTest::newRow("own profile") << "/my-profile" << QVariant(7) << "MyProfileScreen";
        QTest::newRow("own profile without a user") << "/my-profile" << QVariant() << QString();
        QTest::newRow("settings") << "/settings" << QVariant() << "SettingsPage";
        QTest::newRow("score history") << "/ranking-history" << QVariant() << "RankingHistoryScreen";
        QTest::newRow("user list") << "/user-management" << QVariant() << "UserManagementScreen";
        QTest::newRow("role catalogue") << "/role-management" << QVariant() << "RoleManagementScreen";
        QTest::newRow("units administration") << "/unidades-admin" << QVariant() << "UnidadesAdminScreen";
        QTest::newRow("departments") << "/department-management" << QVariant() << "DepartmentManagementScreen";
        QTest::newRow("anonymous suggestions") << "/anonymous-suggestions" << QVariant() << "AnonymousSuggestionsScreen";
    }
    void routesThatTakeAValue()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, argument);
        QFETCH(QString, screen);
        TestStores::install();
        MyApp app;
        std::unique_ptr<QWidget> built(app.navigator()->buildNamed(name, argument));
        if (screen.isEmpty()) {
            QVERIFY(!built);
            QVERIFY(!app.navigator()->pushNamed(name, argument));
            QCOMPARE(app.navigator()->depth(), 1);
            return;
        }
        QVERIFY(built);
        QCOMPARE(QString::fromLatin1(built->metaObject()->className()), screen);
        // The class name alone would not show that the argument got through, so screens that
        // expose their value are asked for it. The numbers and names must match the rows above:
        // user 7, doctor 12, plan Unimed.
        if (auto *dashboard = qobject_cast<DashboardScreen *>(built.get()))
            QCOMPARE(dashboard->userId(), 7);
        if (auto *details = qobject_cast<MedicoDetailsScreen *>(built.get()))
            QCOMPARE(details->medico().id, 12);
        if (auto *details = qobject_cast<ConvenioDetailsScreen *>(built.get()))
            QCOMPARE(details->convenio().name, u"Unimed"_qs);
    }

    void authWrapperFollowsTheStoredSignIn_data()
    {
        QTest::addColumn<QString>("token");   // null: none stored
        QTest::addColumn<int>("reply");       // status of GET /user/7
        QTest::addColumn<QString>("screen");
        const QString token = tokenFor(R"({"user_id":7})");
        // The null token means that nothing is put in the store. The 200 in this row is a reply
        // that stays ready on the backend, yet the login screen is still expected.
        QTest::newRow("no token") << QString() << 200 << "LoginScreen";
        QTest::newRow("token whose profile loads") << token << 200 << "DashboardScreen";
        QTest::newRow("token refused") << token << 401 << "LoginScreen";
    }
    void authWrapperFollowsTheStoredSignIn()
    {
        QFETCH(QString, token);
        QFETCH(int, reply);
        QFETCH(QString, screen);
        // The returned handle refers to the stores the app will use, so the test can fill them
        // beforehand and inspect them afterwards.
        TestStores stores = TestStores::install();
        if (!token.isNull())
            stores.credentials->values.insert(AuthService::tokenKey, token);
        FakeBackend backend;
        QVERIFY(backend.start());
        // Registered before the app exists, since the app asks for the profile by itself once it
        // finds a token. The id in the path comes from the token's payload.
        backend.on("GET", "/user/7",
                   reply == 200 ? FakeReply::json(200, R"({"id":7,"nome":"Ana","cargo":"colaborador"})")
                                : FakeReply::json(reply, R"({"message":"Token expirado."})"));

        MyApp app;
        app.resize(1200, 800);
        app.show();
        AuthWrapper *wrapper = wrapperOf(app);
        QVERIFY(wrapper);
        // The test runs after the first build, never during it.
        QVERIFY(qobject_cast<SplashScreen *>(wrapper->currentScreen()));
        // currentScreen() is read anew on each retry, because the wrapper swaps the splash screen
        // for another widget while the event loop runs.
        QTRY_COMPARE(QString::fromLatin1(wrapper->currentScreen()->metaObject()->className()), screen);
        if (auto *dashboard = qobject_cast<DashboardScreen *>(wrapper->currentScreen()))
            QCOMPARE(dashboard->userId(), 7);
        // A refused token stays stored.
        QCOMPARE(stores.credentials->values.value(AuthService::tokenKey), token);
        // Later notifications keep the screen as it is.
        QPointer<QWidget> shown = wrapper->currentScreen();
        Q_EMIT app.provider<UserProfileProvider>()->changed();
        QCOMPARE(wrapper->currentScreen(), shown.data());
    }

    void signingOutFromTheDashboardShowsTheLoginScreen()
    {
        TestStores stores = TestStores::install();
        // The token and the preference are both stored before the start, so the checks at the end
        // can tell what sign-out removes from what it leaves.
        stores.credentials->values.insert(AuthService::tokenKey, tokenFor(R"({"user_id":7})"));
        stores.preferences->setBool(QStringLiteral("rememberMe"), true);
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("GET", "/user/7", FakeReply::json(200, R"({"id":7,"nome":"Ana","cargo":"colaborador"})"));
        MyApp app;
        app.show();
        QTRY_VERIFY(qobject_cast<DashboardScreen *>(wrapperOf(app)->currentScreen()));
        auto *dashboard = qobject_cast<DashboardScreen *>(wrapperOf(app)->currentScreen());
        QMenu *menu = dashboard->header()->openProfileMenu();
        // Sign-out is taken by position, as the last entry of the menu. The text check below stops
        // the test before it triggers some other entry if the menu's order changes.
        QAction *signOut = menu->actions().constLast();
        QCOMPARE(signOut->text(), u"Sair"_qs);
        signOut->trigger();
        QTRY_VERIFY(qobject_cast<LoginScreen *>(app.navigator()->top()));
        // Login has replaced the wrapper and does not lie on top of it, so there is no page to go
        // back to.
        QCOMPARE(app.navigator()->depth(), 1);
        QVERIFY(!stores.credentials->values.contains(AuthService::tokenKey));
        // getBool returns an optional, so comparing with a filled one tells a kept true from a
        // missing key.
        QCOMPARE(stores.preferences->getBool(QStringLiteral("rememberMe")), std::optional<bool>(true));
        // The signed-in state is left as it was.
        QVERIFY(app.provider<UserProfileProvider>()->status() == AuthStatus::authenticated);
    }

    // The HR badge's count belongs to the user who was signed in: signing
    // out clears it, so the next session starts from none pending.
    void signingOutClearsTheHrCount()
    {
        TestStores stores = TestStores::install();
        stores.credentials->values.insert(AuthService::tokenKey, tokenFor(R"({"user_id":7})"));
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("GET", "/user/7", FakeReply::json(200, R"({"id":7,"nome":"Ana","cargo":"admin"})"));
        backend.on("GET", "/api/shift-change-requests/pending-hr-count", FakeReply::json(200, R"({"count":3})"));
        MyApp app;
        app.show();
        QTRY_VERIFY(qobject_cast<DashboardScreen *>(wrapperOf(app)->currentScreen()));
        // The holder belongs to the app and not to the session, so this pointer stays valid
        // through the sign-out and can be read again afterwards.
        auto *badge = app.provider<RhBadgeProvider>();
        // Waiting for 3 comes first, as a final 0 would prove nothing if the count had never been
        // loaded.
        QTRY_COMPARE(badge->pendingCount(), 3);

        auto *dashboard = qobject_cast<DashboardScreen *>(wrapperOf(app)->currentScreen());
        // Calls the handler of the menu directly, without opening the menu, which the previous
        // test covers.
        dashboard->header()->onMenuSelected(DashboardHeader::logoutEntry);
        QTRY_VERIFY(qobject_cast<LoginScreen *>(app.navigator()->top()));
        QCOMPARE(badge->pendingCount(), 0);
    }

    // The holders outlive a session: signing in again reloads what they
    // show, so the alerts card does not keep the last session's error. The
    // chat's unsent messages stay for the same user, and go when another
    // one signs in.
    void aNewSignInReloadsTheHolders()
    {
        TestStores stores = TestStores::install();
        stores.credentials->values.insert(AuthService::tokenKey, tokenFor(R"({"user_id":7})"));
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("GET", "/user/7", FakeReply::json(200, R"({"id":7,"nome":"Ana","cargo":"colaborador"})"));
        // The first session must end with an error, so that its disappearance later shows a real
        // reload.
        backend.on("GET", "/api/avisos", FakeReply::json(500, "{}"));
        MyApp app;
        app.show();
        QTRY_VERIFY(qobject_cast<DashboardScreen *>(wrapperOf(app)->currentScreen()));
        auto *avisos = app.provider<AvisosProvider>();
        QTRY_VERIFY(avisos->errorText().has_value());
        QCOMPARE(backend.requestCount("GET", "/api/avisos"), 1);
        // Taken as a baseline, so the later check asks for one more load whatever number the first
        // session needed.
        const int calendarLoads = backend.requestCount("GET", "/api/calendar-events");

        auto *dashboard = qobject_cast<DashboardScreen *>(wrapperOf(app)->currentScreen());
        dashboard->header()->onMenuSelected(DashboardHeader::logoutEntry);
        QTRY_VERIFY(qobject_cast<LoginScreen *>(app.navigator()->top()));
        // Replaces the failing reply for the same path. This must happen before the dashboard
        // opens again, or the new request would meet the 500 once more.
        backend.on("GET", "/api/avisos",
                   FakeReply::json(200, R"([{"id":1,"title":"Plantão","subtitle":"Sábado","type":"info",)"
                                        R"("created_at":"2026-03-02T10:00:00Z","notice_id":null,"author_name":null}])"));
        // What the login form does once the sign-in succeeded.
        app.navigator()->replaceNamed(Routes::dashboard, 7);
        QTRY_VERIFY(qobject_cast<DashboardScreen *>(app.navigator()->top()));
        // All three must hold together: not loading alone would also be true before the reload
        // begins, while the old error is still there.
        QTRY_VERIFY(!avisos->isLoading() && !avisos->errorText() && avisos->avisos().size() == 1);
        // Exactly one request per session: 1 before the sign-out and 2 now. A second reload for
        // the same sign-in would fail here.
        QCOMPARE(backend.requestCount("GET", "/api/avisos"), 2);
        QTRY_COMPARE(backend.requestCount("GET", "/api/calendar-events"), calendarLoads + 1);

        auto *outbox = app.provider<ChatOutbox>();
        // The outbox is told its user before the message is added, so the message counts as
        // belonging to user 7.
        outbox->signIn(7);
        outbox->add({false, 8}, 7, u"Não enviada"_qs, ChatMessage::typeText, std::nullopt);
        // These checks do not wait, so the outbox has to be settled by the time replaceNamed
        // returns. Going to login and back as user 7 keeps the one message; opening the dashboard
        // as user 8 empties the same conversation.
        app.navigator()->replaceNamed(Routes::login);
        app.navigator()->replaceNamed(Routes::dashboard, 7);
        QCOMPARE(outbox->unsent({false, 8}).size(), 1);
        app.navigator()->replaceNamed(Routes::login);
        app.navigator()->replaceNamed(Routes::dashboard, 8);
        QVERIFY(outbox->unsent({false, 8}).isEmpty());
    }

    // Crosses the width limit in both directions. Below 1400 pixels the factor is 0.92 and from
    // 1400 on it is 1.0, and sizes are rounded to whole pixels.
    void textFactorFollowsTheWindowWidth()
    {
        TestStores::install();
        MyApp app;
        // The widgets are children of the top page, so they are styled as part of the app's window
        // and deleted with it.
        auto *label = Theme::label(QStringLiteral("Varena"), 24, QFont::Black, Theme::darkGrey, app.navigator()->top());
        auto *button = new QPushButton(QStringLiteral("Entrar"), app.navigator()->top());
        // A colour given once the label is on screen (a status that turned
        // green) is kept through the style's new polish.
        auto *status = Theme::label(QStringLiteral("Offline"), 12, QFont::Normal, Theme::greyDark, app.navigator()->top());
        app.resize(1399, 800);
        app.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app));
        // The window system may apply a new size late, so the width is awaited before anything
        // that depends on it is read.
        QTRY_COMPARE(app.width(), 1399);
        Theme::setTextColor(status, Theme::success);
        QCOMPARE(Theme::textFactor(), 0.92);
        // 24 * 0.92 = 22.08 gives 22. The application font shows that this is rounding and not
        // cutting off: 14 * 0.92 = 12.88 gives 13, and the button's 16 * 0.92 = 14.72 gives 15.
        QCOMPARE(label->font().pixelSize(), 22);
        QCOMPARE(QApplication::font().pixelSize(), 13);
        // A button's font comes from the style when the widget is polished. Forcing that here
        // makes sure the size read next is the current one.
        button->ensurePolished();
        QCOMPARE(button->font().pixelSize(), 15);

        // One pixel more than before, so this pins the limit itself: 1400 already counts as wide.
        app.resize(1400, 800);
        QTRY_COMPARE(app.width(), 1400);
        QCOMPARE(Theme::textFactor(), 1.0);
        QCOMPARE(label->font().pixelSize(), 24);
        QCOMPARE(label->font().weight(), QFont::Black);
        QCOMPARE(QApplication::font().pixelSize(), 14);
        button->ensurePolished();
        QCOMPARE(button->font().pixelSize(), 16);

        // Back below the limit the label returns to 22, worked out from its base of 24 and not
        // from the size last shown, so repeated resizing does not shrink text step by step.
        app.resize(1000, 800);
        QTRY_COMPARE(Theme::textFactor(), 0.92);
        QCOMPARE(label->font().pixelSize(), 22);
        // The colour set at run time has now outlived two changes of factor, and the other label
        // still has the colour it was created with.
        QCOMPARE(status->palette().color(QPalette::WindowText), Theme::success);
        QCOMPARE(label->palette().color(QPalette::WindowText), Theme::darkGrey);
    }
};

// Supplies main() and creates the QApplication before initTestCase uses qApp. The .moc include
// below is needed because a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(AppRootTest)
#include "test_app_root.moc"
