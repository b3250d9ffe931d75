// The poll records and their client: the strict reading of a poll, its
// defaults and its one coercion; the five calls through the contract
// harness; the query of the list and the text of "expires_at".

#include "support/await_task.h"
#include "support/client_contract.h"
#include "support/fake_backend.h"
#include "support/signed_in.h"

#include "services/polls/poll_service.h"
#include "utils/api_constants.h"

#include <QTest>

namespace {

// init() signs the client in with this token and contract() hands the same constant to the
// harness, so both sides have to share it.
const QString kToken = QStringLiteral("tok-polls");

// A poll as the backend sends it; `patch` replaces or removes (null) members.
Json pollJson(const Json &patch = Json::object(), const Json &optionPatch = Json::object())
{
    // The second voter leaves custom_text out while the first sends it as null, so each row that
    // keeps these voters reads both forms. The two votes and two voters let a row change one and
    // show that the other stays.
    Json option{{"id", 11}, {"option_text", "Sim"}, {"votes", 2},
                {"voters", Json::array({{{"user_id", 3}, {"user_name", "Fernanda"}, {"custom_text", nullptr}},
                                        {{"user_id", 8}, {"user_name", "Patrícia"}}})},
                {"is_custom", false}};
    // Only the string "<absent>" erases a key; a null in the patch is stored as a JSON null. That
    // keeps "sent as null" and "not sent" apart. The is_string() test has to come first, because
    // get<std::string>() throws on a number, a bool or a null.
    for (const auto &[key, value] : optionPatch.items()) {
        if (value.is_string() && value.get<std::string>() == "<absent>")
            option.erase(key);
        else
            option[key] = value;
    }
    // The option is copied into the array here, so its patch has to be applied before this point.
    Json poll{{"id", 4}, {"question", "Qual o melhor dia?"}, {"author_name", "Juliana"},
              {"created_at", "2026-12-01T12:00:00.000Z"}, {"expires_at", nullptr}, {"is_active", true},
              {"voted_option_id", nullptr}, {"options", Json::array({option})}};
    // The same rule for the poll's own members. A patch of "options" replaces or removes the whole
    // list, including what optionPatch changed.
    for (const auto &[key, value] : patch.items()) {
        if (value.is_string() && value.get<std::string>() == "<absent>")
            poll.erase(key);
        else
            poll[key] = value;
    }
    return poll;
}

// The table behind contract_data() and contract(). Each entry pairs a call with the request it
// should make, the reply it gets and the error expected on a refusal. The list is built at the
// first call and returned by reference afterwards.
const QList<Contract::Operation> &operations()
{
    using namespace Contract;
    // A local time, which is why the body expected from createPoll ends in "14:37:00.000" with no
    // zone. The lambda captures it by value because the static list outlives this variable.
    const QDateTime expiry(QDate(2027, 1, 15), QTime(14, 37));
    static const QList<Operation> list = {
        {"getPolls", [] { return discard(PollService(ApiConstants::baseUrl()).getPolls(7)); }, "GET", "/api/polls",
         "user_id=7", 200, "[]", "", plainMessageOr(QStringLiteral("Falha ao carregar as enquetes."))},
        {"createPoll",
         [expiry] {
             // The arguments run author, expiry, options, question, while the expected body runs
             // question, options, author_id, expires_at. The harness text follows the body's
             // order.
             return PollService(ApiConstants::baseUrl())
                 .createPoll(7, expiry, {{u"Sim"_qs, false}, {u"Outro"_qs, true}}, u"Pergunta?"_qs);
         },
         "POST", "/api/polls", "", 201, "{}",
         R"({"question":"Pergunta?","options":[{"text":"Sim","is_custom":false},{"text":"Outro","is_custom":true}],)"
         R"("author_id":7,"expires_at":"2027-01-15T14:37:00.000"})",
         plainMessageOr(QStringLiteral("Falha ao criar a enquete."))},
        {"updatePoll",
         [] {
             // An update sends no author_id, and the poll's id 4 appears only in the path. The
             // question of two spaces goes out untrimmed, and the missing expiry is written as an
             // explicit null.
             return PollService(ApiConstants::baseUrl()).updatePoll(std::nullopt, {{u"A"_qs, false}, {u"B"_qs, false}}, 4,
                                                                    u"  "_qs);
         },
         "PUT", "/api/polls/4", "", 200, "{}",
         R"({"question":"  ","options":[{"text":"A","is_custom":false},{"text":"B","is_custom":false}],"expires_at":null})",
         plainMessageOr(QStringLiteral("Falha ao atualizar enquete."))},
        {"vote", [] { return PollService(ApiConstants::baseUrl()).vote(u"Libras"_qs, 6, 7); }, "POST", "/api/polls/vote",
         "", 200, "{}", R"({"user_id":7,"option_id":6,"custom_text":"Libras"})",
         plainMessageOr(QStringLiteral("Falha ao registrar o voto."))},
        {"archivePoll", [] { return PollService(ApiConstants::baseUrl()).archivePoll(4); }, "POST",
         "/api/polls/4/archive", "", 200, "{}", "", plainMessageOr(QStringLiteral("Falha ao arquivar a enquete."))},
    };
    return list;
}

} // namespace

// QObject has to stay the first base, as moc requires. The second base supplies the backend and
// the sign-in used by init().
class PollServiceTest : public QObject, SignedInClient {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useClinicClock(); }
    // Qt Test runs this before every data row as well as every plain test, so each starts with a
    // fresh sign-in. If it fails, that row's body is not run.
    void init() { QVERIFY(signInClient(kToken)); }
    // Dropping the backend after each row keeps its registered replies and recorded requests from
    // reaching the next one.
    void cleanup() { backend.reset(); }

    // The defaults, the one coercion, and what fails the record.
    void reading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("result");   // a summary, or "fails"
        // Each row is stored as JSON text, so reading() parses it as it would a reply. 3.0 is
        // dumped as "3.0" and therefore comes back as a floating-point number, not an integer.
        const auto row = [](const char *name, const Json &json, const char *result) {
            QTest::newRow(name) << QByteArray::fromStdString(json.dump()) << QString::fromUtf8(result);
        };
        row("as sent", pollJson(), "active votes=2 voters=2 custom=0 voted=- expires=-");
        row("is_active false", pollJson({{"is_active", false}}), "archived votes=2 voters=2 custom=0 voted=- expires=-");
        // A missing is_active counts as active; only the explicit false in the row above archives
        // the poll.
        row("is_active absent", pollJson({{"is_active", "<absent>"}}), "active votes=2 voters=2 custom=0 voted=- expires=-");
        row("votes 3.0", pollJson({}, {{"votes", 3.0}}), "active votes=3 voters=2 custom=0 voted=- expires=-");
        // The fraction is cut, not rounded: 3.9 gives 3. A string such as "3" in the next row gets
        // no such conversion.
        row("votes 3.9 cut", pollJson({}, {{"votes", 3.9}}), "active votes=3 voters=2 custom=0 voted=- expires=-");
        row("votes \"3\"", pollJson({}, {{"votes", "3"}}), "fails");
        row("votes absent", pollJson({}, {{"votes", "<absent>"}}), "fails");
        // The votes stay at 2 with no voters, so the count comes from its own member and not from
        // the length of the list.
        row("no voters", pollJson({}, {{"voters", "<absent>"}}), "active votes=2 voters=0 custom=0 voted=- expires=-");
        row("no is_custom", pollJson({}, {{"is_custom", "<absent>"}}), "active votes=2 voters=2 custom=0 voted=- expires=-");
        row("custom", pollJson({}, {{"is_custom", true}}), "active votes=2 voters=2 custom=1 voted=- expires=-");
        // The UTC expiry stays in UTC: 17:37 is printed as 17:37 with "Z", and the summary's
        // format adds the milliseconds.
        row("voted, expiring", pollJson({{"voted_option_id", 11}, {"expires_at", "2027-01-15T17:37:00Z"}}),
            "active votes=2 voters=2 custom=0 voted=11 expires=2027-01-15T17:37:00.000Z");
        row("created_at not a date", pollJson({{"created_at", "ontem"}}), "fails");
        row("created_at absent", pollJson({{"created_at", "<absent>"}}), "fails");
        row("options absent", pollJson({{"options", "<absent>"}}), "fails");
        row("question a number", pollJson({{"question", 5}}), "fails");
        // A fault three levels down, in one voter, fails the whole poll.
        row("a voter without a name", pollJson({}, {{"voters", Json::array({{{"user_id", 3}}})}}), "fails");
    }
    void reading()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, result);
        QString seen;
        try {
            // constFirst() below needs at least one option, which each row that decodes has. Only
            // DecodingError becomes "fails"; another exception type would not match such a row.
            const Poll poll = Poll::fromJson(Json::parse(json.toStdString()));
            const PollOption &option = poll.options.constFirst();
            seen = QStringLiteral("%1 votes=%2 voters=%3 custom=%4 voted=%5 expires=%6")
                       .arg(poll.isArchived ? u"archived"_qs : u"active"_qs)
                       .arg(option.votes)
                       .arg(option.voters.size())
                       .arg(int(option.isCustom))
                       .arg(poll.votedOptionId ? QString::number(*poll.votedOptionId) : u"-"_qs)
                       .arg(poll.expiresAt ? poll.expiresAt->toString(Qt::ISODateWithMs) : u"-"_qs);
        } catch (const DecodingError &) {
            seen = QStringLiteral("fails");
        }
        QCOMPARE(seen, result);
    }

    // One bad option fails the whole list.
    void oneBadRecordFailsTheList()
    {
        Json second = pollJson({{"id", 5}});
        // Everything else in the second poll is valid, so this null text alone causes the failure.
        // The first poll is good, which shows that the bad record is not simply skipped.
        second["options"][0]["option_text"] = nullptr;
        backend->on("GET", "/api/polls", FakeReply::json(200, QByteArray::fromStdString(Json::array({pollJson(), second}).dump())));
        awaitFailure<DecodingError>(PollService(ApiConstants::baseUrl()).getPolls(7));
    }

    // "include_archived" only when asked; -1 goes as "-1".
    void theListQuery_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<bool>("archived");
        QTest::addColumn<QString>("query");
        QTest::newRow("active") << 7 << false << "user_id=7";
        QTest::newRow("with archived") << 7 << true << "user_id=7&include_archived=true";
        // -1 is the user id the strip controller holds when there is no profile.
        QTest::newRow("no profile") << -1 << false << "user_id=-1";
    }
    void theListQuery()
    {
        QFETCH(int, user);
        QFETCH(bool, archived);
        QFETCH(QString, query);
        // The reply is registered by path alone, so a wrong query would still be answered; the
        // comparison with lastRequest() is what checks it.
        backend->on("GET", "/api/polls", FakeReply::json(200, QByteArray::fromStdString(Json::array({pollJson()}).dump())));
        const QList<Poll> polls = awaitTask(PollService(ApiConstants::baseUrl()).getPolls(user, archived));
        QCOMPARE(polls.size(), 1);
        QCOMPARE(backend->lastRequest().query.toString(), query);
    }

    // A picked expiry (local) goes without a zone, one kept from a "Z" reply
    // with "Z", both with milliseconds; none is null.
    void theExpiryText()
    {
        const QDateTime picked(QDate(2027, 1, 15), QTime(14, 37));
        // dump() gives the JSON text itself, so a string is compared with its quotes and no expiry
        // as a bare null.
        const auto text = [](const Json &value) { return QString::fromStdString(value.dump()); };
        QCOMPARE(text(PollService::expiryValue(picked)), u"\"2027-01-15T14:37:00.000\""_qs);
        // Read through fromJson so that the zone comes from the reply. The reply had no
        // milliseconds, and the text sent back gains ".000".
        const Poll kept = Poll::fromJson(pollJson({{"expires_at", "2027-01-15T17:37:00Z"}}));
        QCOMPARE(text(PollService::expiryValue(kept.expiresAt)), u"\"2027-01-15T17:37:00.000Z\""_qs);
        QCOMPARE(text(PollService::expiryValue(std::nullopt)), u"null"_qs);
    }

    // The refusal's message, absent or null: "Exception: " and the message
    // or the call's text; a body that is not JSON fails as it is read.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("message") << QByteArray(R"({"message":"Esta enquete está encerrada."})")
                                 << "Exception: Esta enquete está encerrada.";
        QTest::newRow("null message") << QByteArray(R"({"message":null})") << "Exception: Falha ao registrar o voto.";
        QTest::newRow("empty object") << QByteArray("{}") << "Exception: Falha ao registrar o voto.";
    }
    void refusals()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        backend->on("POST", "/api/polls/vote", FakeReply::json(400, body));
        const PlainException e = awaitFailure<PlainException>(PollService(ApiConstants::baseUrl()).vote(std::nullopt, 6, 7));
        QCOMPARE(e.toString(), text);
        // Without a typed answer custom_text is still sent, as null; the contract row for vote
        // covers the filled form.
        QCOMPARE(QString::fromUtf8(backend->lastRequest().body), u"{\"user_id\":7,\"option_id\":6,\"custom_text\":null}"_qs);
    }

    // Both functions take their entries from operations(), so a call added there needs no other
    // change here.
    void contract_data() { Contract::addRows(operations(), {400, 500}); }
    void contract() { Contract::run(operations(), *backend, kToken); }
};

// No widgets are used, so a core application is enough; it still provides the event loop that the
// awaited calls need.
QTEST_GUILESS_MAIN(PollServiceTest)
#include "test_poll_service.moc"
