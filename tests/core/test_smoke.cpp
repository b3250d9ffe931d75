/*
 * Sends one GET through the application's Http helper to a started FakeBackend and checks that
 * status and body arrive unchanged; the stores are installed and the backend started before the
 * request.
 */
#include "support/await_task.h"
#include "support/fake_backend.h"
#include "support/test_env.h"

#include "services/api_helper.h"

class SmokeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fakeBackendAnswers()
    {
        TestStores::install();
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("GET", "/ping", FakeReply::json(200, R"({"ok":true})"));
        const HttpReply reply = awaitTask(Http::get(Http::apiUrl("/ping"), ApiHelper::contentTypeOnly()));
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.body, QByteArray(R"({"ok":true})"));
    }
};

QTEST_GUILESS_MAIN(SmokeTest)
#include "test_smoke.moc"
