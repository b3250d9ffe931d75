// The ranking records and the ranking client.

#include "support/await_task.h"
#include "support/client_contract.h"
#include "support/fake_backend.h"
#include "support/signed_in.h"

#include "models/ranking/ranking_model.h"
#include "services/api_exception.h"
#include "services/ranking/ranking_service.h"
#include "utils/api_constants.h"

#include <QTest>

namespace {

// init() signs in with this token and contract() is handed the same constant, so the signed-in
// client and the contract check work from one value.
const QString kToken = QStringLiteral("tok-ranking");

// Every call builds a new client. In the lambdas of operations() this temporary is destroyed as
// the lambda returns, before the caller handles the returned value.
RankingService service() { return RankingService(ApiConstants::baseUrl()); }

Json parsed(const char *text) { return Json::parse(text); }

} // namespace

// QtTest runs the private slots. Before each test function, and again before each data row, init()
// provides a signed-in client and a backend, and cleanup() drops the backend afterwards. The first
// two tests and reasons() read records directly; the others register a reply on `backend`, await
// one client call and then look at the result or the recorded request. QObject must stay the first
// base class, because moc requires it.
class RankingServiceTest : public QObject, SignedInClient {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { useClinicClock(); }
    // A failed QVERIFY here makes QtTest skip the test function, so no test goes on without a
    // signed-in client.
    void init() { QVERIFY(signInClient(kToken)); }
    void cleanup() { backend.reset(); }

    void rankedUsers()
    {
        const RankedUser full = RankedUser::fromJson(
            parsed(R"({"id":3,"name":"Ana Souza","funcao":"Recepção","photo_url":"ana.png","score":120})"));
        QCOMPARE(full.name, u"Ana Souza"_qs);
        QCOMPARE(full.photoUrl, u"ana.png"_qs);
        QCOMPARE(full.displayName(), u"Ana Souza - Recepção"_qs);

        // No name, a null name: the stand-in; no function: "Sem função".
        for (const char *text : {R"({"id":4,"score":0})", R"({"id":4,"name":null,"funcao":null,"score":0})"}) {
            const RankedUser bare = RankedUser::fromJson(parsed(text));
            QCOMPARE(bare.name, u"Usuário Desconhecido"_qs);
            // The record keeps the missing function as an empty optional; the text "Sem função"
            // comes only from displayName().
            QCOMPARE(bare.funcao, std::nullopt);
            QCOMPARE(bare.displayName(), u"Usuário Desconhecido - Sem função"_qs);
        }
        // The first text lacks the id, the second the score, and the third has its score in
        // quotes, which is refused rather than converted. The missing name in the third is not the
        // cause, since the records above were read without one.
        for (const char *text : {R"({"name":"A","score":1})", R"({"id":1,"name":"A"})", R"({"id":1,"score":"1"})"})
            QVERIFY_THROWS_EXCEPTION(DecodingError, RankedUser::fromJson(parsed(text)));
    }

    void historyEntries()
    {
        const RankingHistory entry = RankingHistory::fromJson(parsed(
            R"({"id":9,"user_name":"Ana","score_assigned":-10,"justification":"Atraso","assigned_by_name":"Rui",)"
            R"("created_at":"2025-03-01T13:30:00Z"})"));
        QCOMPARE(entry.scoreAssigned, -10);
        QCOMPARE(entry.justification, u"Atraso"_qs);
        // The trailing Z marks UTC, and the record must already hold local time. The next check
        // needs a local zone three hours behind UTC: 13:30 becomes 10:30.
        QCOMPARE(entry.createdAt.timeSpec(), Qt::LocalTime);
        QCOMPARE(entry.createdAt.toString(u"dd/MM/yyyy HH:mm"_qs), u"01/03/2025 10:30"_qs);

        // Without a date: the moment it was read.
        const QDateTime before = QDateTime::currentDateTime();
        const RankingHistory undated = RankingHistory::fromJson(
            parsed(R"({"id":9,"user_name":"Ana","score_assigned":0,"assigned_by_name":"Rui"})"));
        QVERIFY(undated.createdAt >= before.addSecs(-1) && undated.createdAt <= QDateTime::currentDateTime());
        QCOMPARE(undated.justification, std::nullopt);

        // Each text leaves out one required key, in turn id, user_name, score_assigned and
        // assigned_by_name. The undated entry above shows that justification and created_at may be
        // missing.
        for (const char *text : {R"({"user_name":"A","score_assigned":1,"assigned_by_name":"R"})",
                                 R"({"id":1,"score_assigned":1,"assigned_by_name":"R"})",
                                 R"({"id":1,"user_name":"A","assigned_by_name":"R"})",
                                 R"({"id":1,"user_name":"A","score_assigned":1})"})
            QVERIFY_THROWS_EXCEPTION(DecodingError, RankingHistory::fromJson(parsed(text)));
    }

    void reasons()
    {
        // The order is part of the check, as the first and last reasons are compared whole. Adding
        // or removing a reason anywhere changes the count.
        const QList<ScoreReason> &all = ScoreReason::all();
        QCOMPARE(all.size(), 7);
        QCOMPARE(all.first(), (ScoreReason{u"Elogio de Paciente"_qs, 50, false}));
        QCOMPARE(all.last(), (ScoreReason{u"Outro (especificar)"_qs, 0, true}));
    }

    // Every call against the shared contract.
    void contract_data() { Contract::addRows(operations(), {404, 500}); }
    // Rows and run both take their list from operations(), so a new client call is covered by
    // adding an entry there.
    void contract() { Contract::run(operations(), *backend, kToken); }

    void rankingQuery_data()
    {
        QTest::addColumn<std::optional<int>>("month");
        QTest::addColumn<std::optional<int>>("year");
        QTest::addColumn<QString>("query");
        QTest::newRow("neither") << std::optional<int>() << std::optional<int>() << QString();
        // QtTest requires the streamed type to match the column type exactly, hence
        // std::optional<int>(3) and not a plain 3.
        QTest::newRow("month and year") << std::optional<int>(3) << std::optional<int>(2025) << u"month=3&year=2025"_qs;
        QTest::newRow("year alone") << std::optional<int>() << std::optional<int>(2024) << u"year=2024"_qs;
        QTest::newRow("month alone") << std::optional<int>(12) << std::optional<int>() << u"month=12"_qs;
    }
    void rankingQuery()
    {
        QFETCH(std::optional<int>, month);
        QFETCH(std::optional<int>, year);
        QFETCH(QString, query);
        // Both scores are 5 and id 2 comes first, so sorting by id, even just to break the tie,
        // would be noticed.
        backend->on("GET", "/api/ranking", FakeReply::json(200, R"([{"id":2,"name":"B","score":5},{"id":1,"score":5}])"));
        const QList<RankedUser> ranking = awaitTask(service().getRanking(month, year));
        QCOMPARE(ranking.size(), 2);
        QCOMPARE(ranking.at(0).id, 2);   // the backend's order, ties included
        // The whole query text is compared, so month must come before year and an absent value
        // must leave no empty parameter behind.
        QCOMPARE(backend->lastRequest().query.toString(QUrl::FullyEncoded), query);
    }

    void aBadElementFailsTheRanking()
    {
        // The second element has no score. The client must fail the whole list instead of
        // returning the one good user, and the error carries no status although the reply was a
        // 200.
        backend->on("GET", "/api/ranking", FakeReply::json(200, R"([{"id":2,"name":"B","score":5},{"id":1}])"));
        const ApiException e = awaitFailure<ApiException>(service().getRanking());
        QVERIFY2(e.message().startsWith(u"Erro de conexão: "_qs), qPrintable(e.message()));
        QCOMPARE(e.statusCode(), std::nullopt);

        backend->on("GET", "/api/ranking", FakeReply::json(500, R"({"message":"x"})"));
        // The status leads the text and the fixed message follows; the "x" sent by the server does
        // not appear.
        QCOMPARE(awaitFailure<ApiException>(service().getRanking()).toString(),
                 u"Erro 500: Falha ao carregar o ranking."_qs);
    }

    // The search goes as typed: blanks, "+", "&" and accents arrive unchanged.
    void historyQuery_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QByteArray>("query");
        QTest::newRow("empty") << QString() << QByteArray("page=2&limit=20");
        // Only an empty search drops the parameter. Two blanks still count as a search and travel
        // as "++".
        QTest::newRow("blanks") << u"  "_qs << QByteArray("page=2&limit=20&search=++");
        // An unescaped "+" in a query stands for a blank, so a typed plus has to be sent as %2B.
        QTest::newRow("a plus") << u"a+b"_qs << QByteArray("page=2&limit=20&search=a%2Bb");
        QTest::newRow("ampersand") << u"&"_qs << QByteArray("page=2&limit=20&search=%26");
        QTest::newRow("accents, untrimmed") << u" João "_qs << QByteArray("page=2&limit=20&search=+Jo%C3%A3o+");
    }
    void historyQuery()
    {
        QFETCH(QString, search);
        QFETCH(QByteArray, query);
        backend->on("GET", "/api/ranking/history",
                    FakeReply::json(200, R"({"items":[{"id":1,"user_name":"A","score_assigned":5,)"
                                         R"("assigned_by_name":"R"}],"total_count":41})"));
        const PaginatedResult<RankingHistory> page = awaitTask(service().getRankingHistory(2, search));
        QCOMPARE(page.items.size(), 1);
        // The total is taken from the reply, not counted: one item on this page, 41 in all.
        QCOMPARE(page.totalCount, 41);
        QCOMPARE(backend->lastRequest().query.toString(QUrl::FullyEncoded).toUtf8(), query);
    }

private:
    // An entry gives, in order, a label, the call, the HTTP method, path and query, the accepted
    // status with its reply, the body expected in the request, and the messages expected for
    // refusals and lost connections. The calls are wrapped in lambdas, so building the list sends
    // nothing.
    static QList<Contract::Operation> operations()
    {
        using Contract::discard;
        const Contract::Connection connection = Contract::guarded(u"Erro de conexão: "_qs);
        return {
            {"getRanking", [] { return discard(service().getRanking(5, 2025)); }, "GET", u"/api/ranking"_qs,
             u"month=5&year=2025"_qs, 200, "[]", "", Contract::fixed(u"Falha ao carregar o ranking."_qs), connection},
            {"getRankingHistory", [] { return discard(service().getRankingHistory(1, QString())); }, "GET",
             u"/api/ranking/history"_qs, u"page=1&limit=20"_qs, 200, R"({"items":[],"total_count":0})", "",
             Contract::fixed(u"Falha ao carregar o histórico do ranking."_qs), connection},
            // The justification goes unchanged; 201 is refused.
            {"assignScore", [] { return service().assignScore(3, u" Ótimo "_qs, -5, 12); }, "POST",
             u"/api/ranking/assign-score"_qs, {}, 200, "{}",
             R"({"user_id":12,"score":-5,"justification":" Ótimo ","assigned_by_id":3})",
             Contract::messageOr(u"Falha ao atribuir pontuação."_qs), connection},
        };
    }
};

// Runs the tests under a QCoreApplication, without a GUI. The moc include below is needed because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(RankingServiceTest)
#include "test_ranking_service.moc"
