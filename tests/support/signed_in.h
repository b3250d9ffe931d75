#pragma once

#include "support/await_task.h"
#include "support/fake_backend.h"
#include "support/network_watch.h"
#include "support/test_env.h"

#include "app/my_app.h"
#include "models/json_read.h"
#include "providers/user_profile_provider.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/common/snack_bar.h"

#include <QDialog>
#include <QSize>
#include <QTest>

#include <ctime>
#include <memory>

// Signing a user in for tests, against the fake backend.
namespace SignedIn {

// The id of the signed-in user.
constexpr int userId = 7;

// The profile GET /user/7 answers: user 7 with that name, role and, when
// given, job function.
inline QByteArray profile(const QString &cargo = QStringLiteral("colaborador"), const QString &funcao = QString(),
                          const QString &nome = QStringLiteral("Ana"))
{
    Json json{{"id", userId}, {"nome", nome.toStdString()}, {"cargo", cargo.toStdString()}};
    if (!funcao.isNull())
        json["funcao_nome"] = funcao.toStdString();
    return QByteArray::fromStdString(json.dump());
}

// Puts this process, and every process it starts from now on (the
// development backend), on the clinic's clock (America/Sao_Paulo), whatever
// the machine's zone: local times read from UTC visibly move, and "today" is
// the same day here and in the backend at any hour of the machine. Called
// once, in initTestCase(), before anything reads the time.
inline void useClinicClock()
{
    qputenv("TZ", "America/Sao_Paulo");
    tzset();
}

// Loads `profileJson` as user 7's profile into `profiles`; true when it loaded.
inline bool signIn(FakeBackend &backend, UserProfileProvider &profiles, const QByteArray &profileJson = profile())
{
    backend.on("GET", QStringLiteral("/user/%1").arg(userId), FakeReply::json(200, profileJson));
    return awaitTask(profiles.fetchUserProfile(userId));
}

} // namespace SignedIn

// A client signed in by its token alone, for client suites: in-memory stores
// holding the token and a fake backend of its own (ApiConstants points at
// it). A suite derives from it next to QObject and makes it afresh per case;
// a suite whose records hold times runs on the clinic's clock:
//
//     class NoticesTest : public QObject, SignedInClient {
//         void initTestCase() { useClinicClock(); }
//         void init() { QVERIFY(signInClient(kToken)); }
//         void cleanup() { backend.reset(); }
//     };
struct SignedInClient {
    TestStores stores{};
    std::unique_ptr<FakeBackend> backend;

    // SignedIn::useClinicClock() for the whole suite.
    static void useClinicClock() { SignedIn::useClinicClock(); }

    bool signInClient(const QString &token)
    {
        stores = TestStores::install();
        stores.credentials->values.insert(QStringLiteral("jwt_token"), token);
        backend = std::make_unique<FakeBackend>();
        return backend->start();
    }
};

// A user signed in without a window, for controller tests: in-memory stores,
// the fake backend and user 7's profile in a UserProfileProvider of its own.
struct SignedInProfile {
    TestStores stores = TestStores::install();
    FakeBackend backend;
    UserProfileProvider profiles;

    bool start(const QByteArray &profileJson = SignedIn::profile())
    {
        return (backend.port() != 0 || backend.start()) && SignedIn::signIn(backend, profiles, profileJson);
    }
};

// The main window with a user signed in, for screen tests: in-memory stores
// holding a token, the fake backend (ApiConstants points at it), the watched
// network manager (`network.idle()`: every reply handled), the window shown
// once its test of the stored sign-in is over, and the profile loaded into
// UserProfileProvider.
//
//     SignedInWindow w;
//     QVERIFY(w.start(SignedIn::profile(QStringLiteral("admin"))));
//     w.app->navigator()->push(w.build<ScheduleConfirmationScreen>(Routes::scheduleConfirmation));
//
// Screens are built by the application's routes, with the holders of its
// window (build<T>()); a part that takes holders gets them from
// holder<T>().
struct SignedInWindow {
    TestStores stores = TestStores::install();
    FakeBackend backend;
    NetworkWatch network;
    std::unique_ptr<MyApp> app;

    // `profileJson` is what GET /user/7 answers; with an empty one nobody is
    // signed in.
    bool start(const QByteArray &profileJson = SignedIn::profile(), QSize size = QSize(1000, 900))
    {
        stores.credentials->values.insert(QStringLiteral("jwt_token"), QStringLiteral("tok"));
        if (backend.port() == 0 && !backend.start())
            return false;
        app = std::make_unique<MyApp>();
        app->resize(size);
        app->show();
        if (!QTest::qWaitForWindowExposed(app.get()))
            return false;
        // The window tests the stored sign-in once; the profile comes after.
        if (!QTest::qWaitFor([&] { return profiles()->status() != AuthStatus::checking; }, TestWait::boundMs))
            return false;
        return profileJson.isEmpty() || SignedIn::signIn(backend, *profiles(), profileJson);
    }

    UserProfileProvider *profiles() const { return app->provider<UserProfileProvider>(); }
    template<typename T>
    T *holder() const
    {
        return app->provider<T>();
    }
    // The screen of a route, built as the navigator builds it (not shown).
    template<typename T = QWidget>
    T *build(const QString &route, const QVariant &argument = {}) const
    {
        return qobject_cast<T *>(app->navigator()->buildNamed(route, argument));
    }
    SnackBar *snack() const { return SnackBar::current(app.get()); }
    QString snackText() const { return snack() ? snack()->text() : QString(); }
    // The visible dialog of that object name, or nullptr.
    template<typename T = QDialog>
    T *dialog(const QString &name) const
    {
        for (T *d : app->findChildren<T *>(name)) {
            if (d->isVisible())
                return d;
        }
        return nullptr;
    }
    int requestsTo(const QByteArray &method, const QString &path) const { return backend.requestCount(method, path); }
};
