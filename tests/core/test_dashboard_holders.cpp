/*
 * Checks service clients and providers against a local fake backend, and a headset timer against
 * stored preferences and a fake sound player. The backend tests register a reply first and then
 * build the object, because several providers start loading in their constructor. They wait
 * through the event loop or await a task, then compare the state, the text of the failure and the
 * number of change signals. Registering the same path again replaces its reply, which is how a
 * good load is followed by a failing one. What should survive a failure is therefore checked on
 * the same object that loaded before.
 */
#include "support/await_task.h"
#include "support/fake_backend.h"
#include "support/fake_sound_player.h"
#include "support/test_env.h"

#include "providers/avisos_provider.h"
#include "providers/calendar_provider.h"
#include "providers/headset_timer_provider.h"
#include "providers/pensamentos_provider.h"
#include "providers/rh_badge_provider.h"
#include "platform/sound_player.h"
#include "services/api_exception.h"
#include "services/convenio_service.h"
#include "services/doctors/medico_details_service.h"
#include "utils/api_constants.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTime>
#include <QTest>

// The clients and application-wide holders that the dashboard and its
// neighbours look up: what they read, how they fail, what they keep.
namespace {

// A port with no listener refuses at once, so the connection cases get "Connection refused"
// instead of waiting for a timeout.
QString unreachable() { return QStringLiteral("http://127.0.0.1:%1").arg(closedPort()); }

QByteArray medicoJson()
{
    // "sexo":"F" is what turns "Helena Prado" into "Dra. Helena Prado" in getMedicoById().
    return QByteArray::fromStdString(Json{{"id", 12}, {"name", "Helena Prado"}, {"initials", "HP"},
                                          {"specialty", "Cardiologia"}, {"crm", "CRM-RJ 1"}, {"rqe", ""},
                                          {"schedule", Json::array()}, {"unit", "Varena Centro"},
                                          {"specialties", Json::array()}, {"colorTheme", "red"}, {"sexo", "F"}}
                                         .dump());
}

} // namespace

class DashboardHoldersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fresh stores for each test, so nothing saved by one is read by the next. The timer test
    // installs them once more because it needs the returned handle.
    void init() { TestStores::install(); }

    void fetchConvenios_data()
    {
        // 0 is not a status but a marker: fetchConvenios() then uses the unreachable address.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("names");   // joined with "|" on success
        QTest::addColumn<QString>("error");   // text form on failure
        // Unimed comes before Amil, so sorting by name would fail, and only the second plan has a
        // "status", so that key may be missing.
        QTest::newRow("two plans in order")
            << 200 << QByteArray(R"([{"id":"unimed","name":"Unimed"},{"id":"amil","name":"Amil","status":"ativo"}])")
            << "Unimed|Amil" << QString();
        // The refusal is wrapped in the connection wording, so "Erro de conexão: " stands in front
        // of "Erro 500: ..." even though the backend did answer.
        QTest::newRow("refused") << 500 << QByteArray(R"({"message":"x"})") << QString()
                                 << "Erro de conexão: Erro 500: Falha ao carregar convênios.";
        QTest::newRow("a plan with a numeric id fails the list")
            << 200 << QByteArray(R"([{"id":1,"name":"Unimed"}])") << QString() << "Erro de conexão: resposta inválida do servidor: campo \"id\"";
        QTest::newRow("connection failure") << 0 << QByteArray() << QString() << "Erro de conexão: Connection refused";
    }
    void fetchConvenios()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, names);
        QFETCH(QString, error);
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("GET", "/api/convenios", FakeReply::json(status, body));
        const ConvenioService service(status == 0 ? unreachable() : backend.baseUrl());
        // An empty error column marks a success row, so a failure row must always fill it.
        if (!error.isEmpty()) {
            const ApiException e = awaitFailure<ApiException>(service.fetchConvenios());
            // Compared by its beginning, so a row need not spell out the rest of the text.
            QVERIFY2(e.toString().startsWith(error), qPrintable(e.toString()));
            QCOMPARE(e.statusCode(), std::nullopt);   // a refusal too is re-worded without status
            return;
        }
        QStringList got;
        for (const Convenio &c : awaitTask(service.fetchConvenios()))
            got << c.name;
        // Joining checks order and count in one step: a missing, extra or swapped plan changes
        // "Unimed|Amil".
        QCOMPARE(got.join(QLatin1Char('|')), names);
    }

    void getMedicoById()
    {
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("GET", "/api/medico/12", FakeReply::json(200, medicoJson()));
        backend.on("GET", "/api/medico/13", FakeReply::json(404, R"({"message":"Médico não encontrado."})"));
        // Built without an address. It must follow the shared base address at call time, since the
        // connection case below moves that address and reuses this instance.
        const MedicoDetailsService service;
        QCOMPARE(awaitTask(service.getMedicoById(12)).formattedName(), u"Dra. Helena Prado"_qs);

        const ApiException refused = awaitFailure<ApiException>(service.getMedicoById(13));
        // The message in the reply body does not show up in this text.
        QCOMPARE(refused.toString(), u"Erro 404: Falha ao carregar dados do médico."_qs);

        ApiConstants::setBaseUrl(unreachable());
        awaitFailure<ClientException>(service.getMedicoById(12));   // unchanged
    }

    void avisosKeepTheirListWhenAReloadFails()
    {
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("GET", "/api/avisos",
                   FakeReply::json(200, R"([{"id":1,"title":"Reunião","subtitle":"Sala 2","type":"warning",)"
                                        R"("created_at":"2025-03-01T12:00:00Z","notice_id":null,"author_name":"Ana"}])"));
        AvisosProvider avisos;   // loads at once
        // Attached after the constructor has started the load, so the spy sees one change for it,
        // the end.
        QSignalSpy changed(&avisos, &AvisosProvider::changed);
        QVERIFY(avisos.isLoading());
        QTRY_VERIFY(!avisos.isLoading());
        QCOMPARE(avisos.avisos().size(), 1);
        QVERIFY(avisos.avisos().first().isWarning());
        QCOMPARE(changed.count(), 1);

        // Takes the place of the good reply for the reload.
        backend.on("GET", "/api/avisos", FakeReply::json(500, "{}"));
        awaitTask(avisos.fetchAvisos());
        QCOMPARE(avisos.avisos().size(), 1);
        // Each layer puts its own words in front, down to the status 500. The error sits beside
        // the old list and does not replace it.
        QCOMPARE(avisos.errorText(),
                 std::optional<QString>(u"Falha ao carregar os avisos: Exception: Erro de conexão: "
                                        "Exception: Falha ao carregar avisos: 500"_qs));
        QCOMPARE(changed.count(), 3);   // start and end of the second load
    }

    void thoughtOfTheDay_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("author");
        // Cut at the first comma and then trimmed: "  Fernando Pessoa , poeta, 1934" becomes "
        // Fernando Pessoa " and then "Fernando Pessoa".
        QTest::newRow("author before the first comma")
            << 200 << QByteArray(R"({"text":"Tudo vale a pena.","author":"  Fernando Pessoa , poeta, 1934"})")
            << "Tudo vale a pena." << "Fernando Pessoa";
        // The word null is recognised in any mix of upper and lower case and treated like a blank
        // author.
        QTest::newRow("author written null") << 200 << QByteArray(R"({"text":"T","author":"NuLL"})") << "T"
                                             << "Desconhecido";
        QTest::newRow("blank author") << 200 << QByteArray(R"({"text":"T","author":"   "})") << "T" << "Desconhecido";
        // A missing text gets a sentence of its own, and the author from the reply is kept.
        QTest::newRow("no text") << 200 << QByteArray(R"({"author":"Ana"})")
                                 << "Não foi possível carregar o pensamento." << "Ana";
        QTest::newRow("refused") << 404 << QByteArray("{}") << "A persistência realiza o impossível."
                                 << "Desconhecido";
        // A text of the wrong type counts as a failed load, so the whole fallback is used and the
        // author "Ana" is dropped too.
        QTest::newRow("text of another kind") << 200 << QByteArray(R"({"text":3,"author":"Ana"})")
                                              << "A persistência realiza o impossível." << "Desconhecido";
    }
    void thoughtOfTheDay()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        QFETCH(QString, author);
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("GET", "/api/pensamento_do_dia", FakeReply::json(status, body));
        PensamentoProvider provider;
        // Holds for the refused row as well: a failure still ends with a thought to show, so
        // waiting for a value works in every case.
        QTRY_VERIFY(provider.thought().has_value());
        QVERIFY(!provider.isLoading());
        QCOMPARE(provider.thought()->text, text);
        QCOMPARE(provider.thought()->author, author);
    }

    void calendarGroupsByDayAndKeepsItOnFailure()
    {
        FakeBackend backend;
        QVERIFY(backend.start());
        // Events 1 and 3 share 10 March though one date is bare and the other has a time and a
        // zone, and event 2 falls on the 11th. Details may be null or missing, and a colour may
        // come without its #.
        const Json events = Json::array({
            Json{{"id", 1}, {"title", "Campanha"}, {"event_date", "2025-03-10"}, {"details", nullptr},
                 {"color", "#1a2B3c"}},
            Json{{"id", 2}, {"title", "Reunião"}, {"event_date", "2025-03-11T09:00:00"}, {"color", "#FF0000"}},
            Json{{"id", 3}, {"title", "Treinamento"}, {"event_date", "2025-03-10T00:00:00.000Z"},
                 {"details", "Sala 1"}, {"color", "00ff00"}},
        });
        backend.on("GET", "/api/calendar-events", FakeReply::json(200, QByteArray::fromStdString(events.dump())));
        CalendarProvider calendar;
        // Counts days, not events: three events make two groups.
        QTRY_COMPARE(calendar.events().size(), 2);
        const QList<CalendarEvent> tenth = calendar.eventsOn(QDate(2025, 3, 10));
        QCOMPARE(tenth.size(), 2);
        QCOMPARE(tenth.at(0).title, u"Campanha"_qs);   // the backend's order
        QCOMPARE(tenth.at(1).title, u"Treinamento"_qs);
        // Hex digits are read in either case: "#1a2B3c" gives 0x1A, 0x2B, 0x3C.
        QCOMPARE(tenth.at(0).color, QColor(0x1A, 0x2B, 0x3C));
        QVERIFY(calendar.eventsOn(QDate(2025, 3, 12)).isEmpty());

        // One malformed event fails the load; the grouping stays.
        const Json malformed = Json::array({Json{{"id", "4"}, {"title", "X"}, {"event_date", "2025-04-01"},
                                                 {"color", "#000000"}}});
        backend.on("GET", "/api/calendar-events", FakeReply::json(200, QByteArray::fromStdString(malformed.dump())));
        // The load fails inside the provider; the task itself ends normally, so awaiting it does
        // not throw.
        awaitTask(calendar.loadEvents());
        QCOMPARE(calendar.events().size(), 2);
    }

    void badgeCountsOnceAtATimeAndNotifiesOnChange()
    {
        FakeBackend backend;
        QVERIFY(backend.start());
        // One answer per request, in order. takeFirst() needs a non-empty list, so the four
        // requests made before the reply is replaced must match these four entries.
        QList<QByteArray> answers{R"({"count":0})", R"({"count":2})", R"({"count":2})", R"({"count":0})"};
        backend.on("GET", "/api/shift-change-requests/pending-hr-count",
                   [&](const RecordedRequest &) { return FakeReply::json(200, answers.takeFirst()); });
        RhBadgeProvider badge;
        QSignalSpy changed(&badge, &RhBadgeProvider::changed);

        // A second ask while the first runs sends nothing.
        auto first = badge.fetchPendingHrCount();
        // Finishes without a request of its own while the first is still running.
        awaitTask(badge.fetchPendingHrCount());
        // The first task is not awaited, so its end is seen through the flag.
        QTRY_VERIFY(!badge.isFetching());
        QCOMPARE(backend.requests().size(), 1);
        QCOMPARE(changed.count(), 0);   // 0 as before

        // The answers are 2, 2 and 0 after a count of 0: the first and last change it and notify,
        // the middle one does not.
        for (int i = 0; i < 3; ++i)
            awaitTask(badge.fetchPendingHrCount());
        QCOMPARE(changed.count(), 2);   // 2, then back to 0
        QCOMPARE(badge.pendingCount(), 0);

        backend.on("GET", "/api/shift-change-requests/pending-hr-count", FakeReply::json(500, "{}"));
        // A refusal must not throw, must leave the count alone and must clear the flag, or later
        // asks would be turned away.
        awaitTask(badge.fetchPendingHrCount());
        QCOMPARE(badge.pendingCount(), 0);
        QVERIFY(!badge.isFetching());

        // Cleared (a sign-out): back to 0 at once, and a count still on its
        // way when it was cleared is dropped.
        backend.on("GET", "/api/shift-change-requests/pending-hr-count", FakeReply::json(200, R"({"count":4})"));
        awaitTask(badge.fetchPendingHrCount());
        QCOMPARE(badge.pendingCount(), 4);
        badge.clear();
        QCOMPARE(badge.pendingCount(), 0);
        // Two from the loop, one for 0 to 4 and one for clear() from 4 to 0.
        QCOMPARE(changed.count(), 4);
        backend.hold("GET", "/api/shift-change-requests/pending-hr-count");
        auto late = badge.fetchPendingHrCount();
        // Waits until the request has reached the backend, so clear() really lands between the
        // question and its answer.
        QTRY_COMPARE(backend.heldCount(), 1);
        badge.clear();
        // clear() drops the flag although the request is still open, so a new ask need not wait
        // for the old one.
        QVERIFY(!badge.isFetching());
        backend.release();
        awaitTask(std::move(late));
        QCOMPARE(badge.pendingCount(), 0);
        // The late answer said 4 but was ignored, and clearing a count that was already 0 did not
        // notify.
        QCOMPARE(changed.count(), 4);
    }

    void headsetTimerRestoresItsState_data()
    {
        QTest::addColumn<QVariantMap>("stored");   // endTime given in ms from now
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("side");
        QTest::addColumn<QString>("shown");        // formatted remaining time; "~" prefix: at most that
        QTest::addColumn<QString>("announced");    // side announced at once, "" for none
        QTest::newRow("nothing stored") << QVariantMap{} << false << "Esquerdo" << "01:00:00" << "";
        // 754 seconds are 12 minutes and 34 seconds. No side is stored, so it falls back to
        // "Esquerdo".
        QTest::newRow("paused") << QVariantMap{{"timer_isRunning", false}, {"timer_remainingSeconds", 754}} << false
                                << "Esquerdo" << "00:12:34" << "";
        QTest::newRow("running, end ahead")
            << QVariantMap{{"timer_isRunning", true}, {"timer_currentSide", "Direito"}, {"endInMs", 45 * 60 * 1000}}
            << true << "Direito" << "~00:45:00" << "";
        // The end lies five seconds back, so the timer comes up stopped at zero and announces the
        // other side. The current side stays "Esquerdo" while "Direito" is announced.
        QTest::newRow("running, end passed")
            << QVariantMap{{"timer_isRunning", true}, {"timer_currentSide", "Esquerdo"}, {"endInMs", -5000}} << false
            << "Esquerdo" << "00:00:00" << "Direito";
        // Without an end the rest of the stored state is dropped as well: "Direito" goes back to
        // "Esquerdo" and the full hour is shown.
        QTest::newRow("running without an end resets")
            << QVariantMap{{"timer_isRunning", true}, {"timer_currentSide", "Direito"}} << false << "Esquerdo"
            << "01:00:00" << "";
    }
    void headsetTimerRestoresItsState()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(bool, running);
        QFETCH(QString, side);
        QFETCH(QString, shown);
        QFETCH(QString, announced);
        TestStores stores = TestStores::install();
        auto sounds = std::make_unique<FakeSoundPlayer>();
        // Taken before the move hands over ownership. The pointer is valid only while this player
        // stays installed.
        FakeSoundPlayer *player = sounds.get();
        Platform::setSoundPlayer(std::move(sounds));
        QElapsedTimer sinceStored;
        // Started before the end time is stored, so the elapsed time is never shorter than the
        // time since storing, which keeps the lower bound below from being too strict.
        sinceStored.start();
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
            // Has to come before the Int branch, because this value is an int too and would
            // otherwise be saved under "endInMs". The offset becomes an absolute time in
            // milliseconds.
            if (it.key() == u"endInMs")
                stores.preferences->setInt(QStringLiteral("timer_endTime"),
                                           QDateTime::currentMSecsSinceEpoch() + it.value().toLongLong());
            else if (it.value().typeId() == QMetaType::Bool)
                stores.preferences->setBool(it.key(), it.value().toBool());
            else if (it.value().typeId() == QMetaType::Int)
                stores.preferences->setInt(it.key(), it.value().toInt());
            else
                stores.preferences->setString(it.key(), it.value().toString());
        }

        // Built once the preferences are written, because it reads them when it restores. The
        // spies can be attached afterwards, since restoring waits for the next turn of the event
        // loop.
        HeadsetTimerProvider timer;
        QSignalSpy sideChange(&timer, &HeadsetTimerProvider::showAlertDialog);
        QSignalSpy changed(&timer, &HeadsetTimerProvider::changed);
        QVERIFY(changed.wait(15000));   // restored on the next turn, heard by whoever looked it up
        QCOMPARE(timer.isRunning(), running);
        QCOMPARE(timer.currentSide(), side);
        if (shown.startsWith(QLatin1Char('~'))) {
            // The hh:mm:ss form has a fixed width, so comparing the strings orders them like
            // times. mid(1) removes the "~".
            QVERIFY(timer.formattedRemainingTime() <= shown.mid(1));
            // Less gone than the time since the end was stored, give or take a second.
            const qint64 leftSeconds = (stored.value(u"endInMs"_qs).toLongLong() - sinceStored.elapsed()) / 1000 - 1;
            // With 200 ms gone, 2700000 - 200 gives 2699 whole seconds, less one makes 2698, so at
            // least "00:44:58" must be shown.
            QVERIFY2(timer.formattedRemainingTime() >= QTime(0, 0).addSecs(int(leftSeconds)).toString(u"hh:mm:ss"_qs),
                     qPrintable(timer.formattedRemainingTime()));
            QCOMPARE(stores.preferences->getBool(QStringLiteral("timer_isRunning")), std::optional<bool>(true));
        } else {
            QCOMPARE(timer.formattedRemainingTime(), shown);
        }
        // The alert and the beep belong together: both happen once or neither does.
        QCOMPARE(sideChange.count(), announced.isEmpty() ? 0 : 1);
        QCOMPARE(player->played.size(), announced.isEmpty() ? 0 : 1);
        if (!announced.isEmpty()) {
            QCOMPARE(sideChange.first().first().toString(), announced);
            QCOMPARE(player->played.first(), HeadsetTimerProvider::beepAsset);
            // Nothing saved: the stored state still says running.
            QCOMPARE(stores.preferences->getBool(QStringLiteral("timer_isRunning")), std::optional<bool>(true));
        }
        if (running) {
            const QString before = timer.formattedRemainingTime();
            // Proves that a restored timer is ticking and does not just show the value it worked
            // out on loading.
            QTRY_VERIFY_WITH_TIMEOUT(timer.formattedRemainingTime() < before, 15000);   // it counts on
        }
    }
};

// The application object supplies the event loop that the QTRY checks and the signal waits run on.
QTEST_MAIN(DashboardHoldersTest)
#include "test_dashboard_holders.moc"
