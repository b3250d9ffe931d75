// NotificationModel and NotificationService.

#include "support/await_task.h"
#include "support/client_contract.h"
#include "support/fake_backend.h"
#include "support/signed_in.h"
#include "support/test_env.h"

#include "models/iso_date_time.h"
#include "models/notifications/notification_model.h"
#include "services/notifications/notification_service.h"
#include "utils/api_constants.h"

#include <QTimeZone>

namespace {

// Checks how notification JSON becomes a record, which date texts are accepted, and what the
// service calls send and make of the replies. The record and date tests work on texts alone. The
// service tests register a reply on the fake backend, run the call to its end with awaitTask or
// awaitFailure, and then look at the result or the recorded request. Qt Test pairs a slot with the
// one of the same name plus _data and runs it once per row, with init and cleanup around each row,
// so registered replies do not carry over. The token below is what init signs in with and what the
// authorization checks expect back.
const QString kToken = QStringLiteral("tok-notificacoes");

// Goes through the same two steps as a reply body, parsing and then fromJson, so an exception from
// either reaches the caller. The malformed rows rely on that.
NotificationModel read(const QByteArray &json) { return NotificationModel::fromJson(Json::parse(json.toStdString())); }

// Gives the smallest accepted record and splices further members in before the closing brace. The
// argument must be empty or start with a comma: ,"is_read":1 yields a valid object, while the same
// text without its comma would break the JSON and test the parser instead of the record.
QByteArray withCreatedAt(const QByteArray &members)
{
    return "{\"id\":1,\"title\":\"Novo aviso\",\"created_at\":\"2025-03-01T12:00:00Z\"" + members + "}";
}

using Contract::discard;
using Contract::plain;

// None of them sends a body; a refusal is a plain error with the fixed text,
// the body unread; transport failures reach the caller.
const QList<Contract::Operation> &actions()
{
    // The list is built once and returned by reference, so contract_data and contract work from
    // the same entries. Each entry holds the call as a lambda, because a request must start when
    // its row runs and not when the table is built. getUnreadCount is left out since it answers a
    // refusal with 0 instead of an error.
    static const QList<Contract::Operation> list = {
        {"getNotifications", [] { return discard(NotificationService::getNotifications(7)); }, "GET",
         "/api/notifications/7", "", 200, "[]", "", plain("Falha ao carregar notificações")},
        {"markAsRead", [] { return NotificationService::markAsRead(42); }, "POST", "/api/notifications/42/read", "",
         200, R"({"message":"ok"})", "", plain("Falha ao marcar notificação como lida")},
        {"markAllAsRead", [] { return NotificationService::markAllAsRead(7); }, "POST",
         "/api/notifications/read-all/7", "", 200, R"({"message":"ok"})", "",
         plain("Falha ao marcar notificações como lidas")},
        {"deleteAllNotifications", [] { return NotificationService::deleteAllNotifications(7); }, "DELETE",
         "/api/notifications/delete-all/7", "", 200, R"({"message":"ok"})", "", plain("Falha ao limpar as notificações")},
    };
    return list;
}

} // namespace

// QObject has to be the first base for moc to accept the class. SignedInClient is a private base
// that brings the backend, the stores and the sign-in helper used by the slots below.
class NotificationServiceTest : public QObject, SignedInClient {
    Q_OBJECT

private Q_SLOTS:
    // A zone away from UTC, so that "converted to local time" shows.
    void initTestCase() { useClinicClock(); }

    void init()
    {
        // QVERIFY in init makes a failed sign-in fail the row here, before a test body can trip
        // over a backend that was not set up.
        QVERIFY(signInClient(kToken));
    }
    void cleanup() { backend.reset(); }

    // --------------------------------------------------------------- record

    void readsEveryField()
    {
        // related_id arrives as the number 31 and is held as the text "31", because the member can
        // also carry identifiers that are not numbers.
        const NotificationModel n = read(R"({"id":5,"title":"Troca Aprovada","body":"Sua troca foi aprovada.",
            "type":"shift_change","related_id":31,"is_read":true,"created_at":"2025-03-01T12:00:00Z"})");
        QCOMPARE(n.id, 5);
        QCOMPARE(n.title, QStringLiteral("Troca Aprovada"));
        QCOMPARE(n.body, std::optional<QString>(QStringLiteral("Sua troca foi aprovada.")));
        QCOMPARE(n.type, std::optional<QString>(NotificationModel::typeShiftChange));
        QCOMPARE(n.related_id, std::optional<QString>(QStringLiteral("31")));
        QVERIFY(n.is_read);
    }

    // related_id is the lenient member: numbers, texts and truth values are all turned into text,
    // and null counts as absent. The rows for 42 and "42" must end in the same text, so code that
    // uses the field need not know which form the server chose.
    void relatedId_data()
    {
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("text");
        QTest::newRow("number 42") << QByteArray(R"(,"related_id":42)") << true << "42";
        QTest::newRow("text 42") << QByteArray(R"(,"related_id":"42")") << true << "42";
        QTest::newRow("plan identifier") << QByteArray(R"(,"related_id":"unimed-rio")") << true << "unimed-rio";
        // A decimal keeps its fraction, so 4.5 becomes "4.5" and is not cut to "4".
        QTest::newRow("decimal") << QByteArray(R"(,"related_id":4.5)") << true << "4.5";
        QTest::newRow("truth value") << QByteArray(R"(,"related_id":true)") << true << "true";
        QTest::newRow("null") << QByteArray(R"(,"related_id":null)") << false << "";
        QTest::newRow("absent") << QByteArray() << false << "";
    }
    void relatedId()
    {
        QFETCH(QByteArray, member);
        QFETCH(bool, present);
        QFETCH(QString, text);
        const NotificationModel n = read(withCreatedAt(member));
        QCOMPARE(n.related_id.has_value(), present);
        // The text is compared only when a value is there, as dereferencing an empty optional is
        // undefined behaviour.
        if (present)
            QCOMPARE(*n.related_id, text);
    }

    // A missing member and an explicit null must read alike: no value for body and type, false for
    // is_read. Servers may send either form for the same state.
    void optionalMembers()
    {
        const NotificationModel bare = read(withCreatedAt(""));
        QCOMPARE(bare.body, std::nullopt);
        QCOMPARE(bare.type, std::nullopt);
        QVERIFY(!bare.is_read);
        const NotificationModel nulls = read(withCreatedAt(R"(,"body":null,"type":null,"is_read":null)"));
        QCOMPARE(nulls.body, std::nullopt);
        QCOMPARE(nulls.type, std::nullopt);
        QVERIFY(!nulls.is_read);
    }

    // Apart from related_id, members are not coerced. A wrong JSON type, a missing required member
    // (id, title, created_at) or an impossible date ends in DecodingError. All rows are valid
    // JSON, so the failure comes from reading the record and not from the parser.
    void malformed_data()
    {
        QTest::addColumn<QByteArray>("json");
        // Neither 1 nor the text "true" stands in for a truth value, although null and absence are
        // accepted as false.
        QTest::newRow("is_read 1") << withCreatedAt(R"(,"is_read":1)");
        QTest::newRow("is_read text") << withCreatedAt(R"(,"is_read":"true")");
        QTest::newRow("no id") << QByteArray(R"({"title":"x","created_at":"2025-03-01T12:00:00Z"})");
        QTest::newRow("id as text") << QByteArray(R"({"id":"1","title":"x","created_at":"2025-03-01T12:00:00Z"})");
        // An id of 1.5 is refused rather than cut to 1, which would point at a different
        // notification.
        QTest::newRow("id decimal") << QByteArray(R"({"id":1.5,"title":"x","created_at":"2025-03-01T12:00:00Z"})");
        QTest::newRow("no title") << QByteArray(R"({"id":1,"created_at":"2025-03-01T12:00:00Z"})");
        QTest::newRow("title null") << QByteArray(R"({"id":1,"title":null,"created_at":"2025-03-01T12:00:00Z"})");
        QTest::newRow("no created_at") << QByteArray(R"({"id":1,"title":"x"})");
        QTest::newRow("created_at not a date") << QByteArray(R"({"id":1,"title":"x","created_at":"ontem"})");
        // The text has the right shape but names a day that does not exist. It must be refused,
        // not rolled over into March.
        QTest::newRow("created_at 30 February") << QByteArray(R"({"id":1,"title":"x","created_at":"2025-02-30T10:00:00Z"})");
        QTest::newRow("created_at a number") << QByteArray(R"({"id":1,"title":"x","created_at":1740830400})");
        QTest::newRow("body a number") << withCreatedAt(R"(,"body":3)");
        QTest::newRow("type a list") << withCreatedAt(R"(,"type":["notice"])");
        QTest::newRow("not an object") << QByteArray("[1]");
    }
    void malformed()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(DecodingError, read(json));
    }

    void createdAtInLocalTime()
    {
        const NotificationModel utc = read(withCreatedAt(""));
        // QDateTime compares instants, so a value left in UTC would still pass the next check. The
        // time spec therefore needs a check of its own.
        QCOMPARE(utc.created_at.timeSpec(), Qt::LocalTime);
        QCOMPARE(utc.created_at.toUTC(), QDateTime(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC));
        // São Paulo is three hours behind UTC.
        QCOMPARE(utc.created_at.time(), QTime(9, 0));
        // 12:00 minus three hours stays on the same day; a time before 03:00 UTC would fall on the
        // previous local date.
        QCOMPARE(utc.created_at.date(), QDate(2025, 3, 1));

        // The offset is subtracted to reach UTC: 12:00:00.250 at +01:00 is 11:00:00.250. The
        // milliseconds must survive the conversion to local time.
        const NotificationModel offset =
            read(R"({"id":1,"title":"x","created_at":"2025-03-01T12:00:00.250+01:00"})");
        QCOMPARE(offset.created_at.toUTC(), QDateTime(QDate(2025, 3, 1), QTime(11, 0, 0, 250), Qt::UTC));
        QCOMPARE(offset.created_at.timeSpec(), Qt::LocalTime);

        // Without a zone designator the text is a local time.
        const NotificationModel local = read(R"({"id":1,"title":"x","created_at":"2025-03-01T12:00:00"})");
        QCOMPARE(local.created_at, QDateTime(QDate(2025, 3, 1), QTime(12, 0), Qt::LocalTime));
        // 12:00 taken as clinic time is 15:00 in UTC. Reading the text as UTC would give 12:00
        // here and shift the notification by three hours.
        QCOMPARE(local.created_at.toUTC().time(), QTime(15, 0));
    }

    // Each row gives a text, the instant it stands for, and whether it parses at all. Most
    // accepted rows are different spellings of the same noon in UTC, so a wrong offset sign or a
    // dropped part shows as a different instant. Refused rows carry an empty QDateTime that is
    // never compared.
    void isoForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        QTest::addColumn<bool>("valid");
        const QDateTime noon(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC);
        QTest::newRow("Z") << "2025-03-01T12:00:00Z" << noon << true;
        QTest::newRow("lower z") << "2025-03-01T12:00:00z" << noon << true;
        QTest::newRow("space separator") << "2025-03-01 12:00:00Z" << noon << true;
        // Six fraction digits are accepted, but QDateTime holds milliseconds, so .123456 becomes
        // 123 ms.
        QTest::newRow("micro seconds") << "2025-03-01T12:00:00.123456Z" << noon.addMSecs(123) << true;
        QTest::newRow("offset +00:00") << "2025-03-01T12:00:00+00:00" << noon << true;
        // A negative offset is added to reach UTC: 09:00 at -0300 is 12:00. The colon, and in the
        // next row the minutes too, may be left out.
        QTest::newRow("offset -0300") << "2025-03-01T09:00:00-0300" << noon << true;
        QTest::newRow("offset -03") << "2025-03-01T09:00:00-03" << noon << true;
        QTest::newRow("basic format") << "20250301T120000Z" << noon << true;
        QTest::newRow("minutes only") << "2025-03-01T12:00Z" << noon << true;
        // Without a time the result is midnight, and without a zone it is local. This is the one
        // accepted row whose expected time spec is not UTC.
        QTest::newRow("date only, local") << "2025-03-01" << QDateTime(QDate(2025, 3, 1), QTime(0, 0), Qt::LocalTime)
                                          << true;
        // The usual forms are read by hand, the others by the pattern: both
        // must agree where they meet.
        QTest::newRow("tenths") << "2025-03-01T12:00:00.5Z" << noon.addMSecs(500) << true;
        // A comma works like a point, and the digits are a fraction and not a count of
        // milliseconds: ,25 is 250 ms, not 25.
        QTest::newRow("comma fraction") << "2025-03-01T12:00:00,25Z" << noon.addMSecs(250) << true;
        // Offset minutes count as well: 17:45 less 5 h 45 min is 12:00. Handling hours alone would
        // give 12:45.
        QTest::newRow("offset +05:45") << "2025-03-01T17:45:00+05:45" << noon << true;
        QTest::newRow("minutes and offset") << "2025-03-01T09:00-03:00" << noon << true;
        QTest::newRow("hour only") << "2025-03-01T12Z" << noon << true;
        QTest::newRow("blank before zone") << "2025-03-01T12:00:00 Z" << noon << true;
        QTest::newRow("blank before offset") << "2025-03-01T09:00:00 -03:00" << noon << true;
        QTest::newRow("signed year") << "+2025-03-01T12:00:00Z" << noon << true;
        QTest::newRow("mixed separators") << "2025-03-01T12:0000Z" << noon << true;
        QTest::newRow("fraction without digits") << "2025-03-01T12:00:00.Z" << QDateTime() << false;
        // Offsets have ranges of their own: 24 hours and 60 minutes are both just past the limit
        // and are refused, not carried into the next unit.
        QTest::newRow("offset 24 hours") << "2025-03-01T12:00:00+24:00" << QDateTime() << false;
        QTest::newRow("offset 60 minutes") << "2025-03-01T12:00:00+01:60" << QDateTime() << false;
        QTest::newRow("offset cut short") << "2025-03-01T12:00:00+01:" << QDateTime() << false;
        QTest::newRow("zone without time") << "2025-03-01Z" << QDateTime() << false;
        // Second 60, the notation for a leap second, is refused, as QTime has no such value.
        QTest::newRow("second 60") << "2025-03-01T23:59:60Z" << QDateTime() << false;
        QTest::newRow("30 February") << "2025-02-30T12:00:00Z" << QDateTime() << false;
        QTest::newRow("month 13") << "2025-13-01T12:00:00Z" << QDateTime() << false;
        QTest::newRow("hour 25") << "2025-03-01T25:00:00Z" << QDateTime() << false;
        QTest::newRow("dd/MM/yyyy") << "01/03/2025" << QDateTime() << false;
        // The whole text must match; a valid date followed by other words does not count as a
        // date.
        QTest::newRow("trailing text") << "2025-03-01T12:00:00Z tarde" << QDateTime() << false;
        QTest::newRow("empty") << "" << QDateTime() << false;
    }
    void isoForms()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        QFETCH(bool, valid);
        const std::optional<QDateTime> parsed = IsoDateTime::parse(text);
        QCOMPARE(parsed.has_value(), valid);
        if (valid) {
            QCOMPARE(*parsed, expected);
            // The comparison above passes for equal instants in different zones. This one pins
            // that texts with a zone come out in UTC and texts without one in local time.
            QCOMPARE(parsed->timeSpec(), expected.timeSpec());
        }
    }

    // markedAsRead must leave its source alone, so a caller can still hold the unread record. The
    // copy is compared as a whole record against the source with is_read switched, so the check is
    // not limited to the flag.
    void markedAsReadIsACopy()
    {
        const NotificationModel n = read(withCreatedAt(R"(,"body":"b","type":"poll","related_id":3)"));
        const NotificationModel copy = n.markedAsRead();
        QVERIFY(!n.is_read);
        QVERIFY(copy.is_read);
        NotificationModel expected = n;
        expected.is_read = true;
        QCOMPARE(copy, expected);
    }

    // ---------------------------------------------------------------- list

    void getNotificationsInTheReplysOrder()
    {
        // Id 9 comes before id 3, so sorting by ascending id would show. The first entry has no
        // related_id and no is_read, which also covers a list of mixed completeness.
        backend->on("GET", "/api/notifications/7", FakeReply::json(200, R"([
            {"id":9,"title":"Nova enquete","type":"poll","created_at":"2025-03-02T10:00:00Z"},
            {"id":3,"title":"Mensagem de Ana","type":"chat_message","related_id":4,"is_read":true,"created_at":"2025-03-01T10:00:00Z"}])"));
        const QList<NotificationModel> list = awaitTask(NotificationService::getNotifications(7));
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].id, 9);
        QCOMPARE(list[1].related_id, std::optional<QString>(QStringLiteral("4")));
        const RecordedRequest &r = backend->lastRequest();
        QCOMPARE(r.header("authorization"), ("Bearer " + kToken).toUtf8());
        // The content type is sent on a GET as well, although the next check shows that the
        // request has no body.
        QCOMPARE(r.header("content-type"), QByteArray("application/json; charset=UTF-8"));
        QVERIFY(r.body.isEmpty());
    }

    void getNotificationsEmptyList()
    {
        backend->on("GET", "/api/notifications/7", FakeReply::json(200, "[]"));
        QVERIFY(awaitTask(NotificationService::getNotifications(7)).isEmpty());
    }

    // The flag names the expected exception: FormatException when the bytes cannot be read as JSON
    // text at all, DecodingError when they parse but have the wrong shape.
    void getNotificationsBadReplies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("format");
        QTest::newRow("object") << QByteArray(R"({"notifications":[]})") << false;
        // One bad element fails the whole list; the good first entry is not returned on its own.
        QTest::newRow("one malformed") << QByteArray(R"([{"id":1,"title":"a","created_at":"2025-03-01T12:00:00Z"},{"id":2,"title":"b"}])")
                                       << false;
        QTest::newRow("element not an object") << QByteArray("[1]") << false;
        QTest::newRow("not json") << QByteArray("<html>") << true;
        // The byte 0xFF never occurs in UTF-8, so decoding fails before any JSON is read.
        QTest::newRow("not utf-8") << QByteArray("[\"\xff\"]") << true;
    }
    void getNotificationsBadReplies()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, format);
        backend->on("GET", "/api/notifications/7", FakeReply::json(200, body));
        // The exception type is a template argument and must be known at compile time, hence two
        // branches instead of a value from the row.
        if (format)
            awaitFailure<FormatException>(NotificationService::getNotifications(7));
        else
            awaitFailure<DecodingError>(NotificationService::getNotifications(7));
    }

    // ---------------------------------------------------------- unread count

    void unreadCount_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("expected");
        QTest::newRow("count") << 200 << QByteArray(R"({"unread_count":4})") << 4;
        QTest::newRow("zero") << 200 << QByteArray(R"({"unread_count":0})") << 0;
        QTest::newRow("null") << 200 << QByteArray(R"({"unread_count":null})") << 0;
        QTest::newRow("absent") << 200 << QByteArray(R"({"total":3})") << 0;
        QTest::newRow("status 500") << 500 << QByteArray(R"({"message":"erro"})") << 0;
        QTest::newRow("status 404 not json") << 404 << QByteArray("Not Found") << 0;
        QTest::newRow("status 201") << 201 << QByteArray(R"({"unread_count":4})") << 0;
    }
    void unreadCount()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, expected);
        backend->on("GET", "/api/notifications/unread-count/7", FakeReply::json(status, body));
        QCOMPARE(awaitTask(NotificationService::getUnreadCount(7)), expected);
        QCOMPARE(backend->lastRequest().path, QStringLiteral("/api/notifications/unread-count/7"));
        QCOMPARE(backend->lastRequest().header("authorization"), ("Bearer " + kToken).toUtf8());
    }

    // The leniency about refusals does not extend to a reply with status 200: an unreadable body
    // or a count of the wrong type is an error, not 0.
    void unreadCountErrors_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("format");
        QTest::newRow("not json") << QByteArray("quatro") << true;
        QTest::newRow("text count") << QByteArray(R"({"unread_count":"4"})") << false;
        // 4.0 is a whole value but is written as a decimal, and it is refused just like the text
        // "4".
        QTest::newRow("decimal count") << QByteArray(R"({"unread_count":4.0})") << false;
        QTest::newRow("list reply") << QByteArray("[4]") << false;
    }
    void unreadCountErrors()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, format);
        backend->on("GET", "/api/notifications/unread-count/7", FakeReply::json(200, body));
        if (format)
            awaitFailure<FormatException>(NotificationService::getUnreadCount(7));
        else
            awaitFailure<DecodingError>(NotificationService::getUnreadCount(7));
    }

    // The byte 0xE3 is ã in Latin-1, so the member name reads "não". The escape ends there because
    // o is not a hex digit; a letter from a to f in its place would be taken into the escape.
    void unreadCountDecodesByTheDeclaredCharset()
    {
        // Latin-1 bytes in a member name would not be UTF-8; declared, they read.
        backend->on("GET", "/api/notifications/unread-count/7",
                    FakeReply::raw(200, "{\"n\xe3o\":1,\"unread_count\":2}", "application/json; charset=iso-8859-1"));
        QCOMPARE(awaitTask(NotificationService::getUnreadCount(7)), 2);
    }

    // ------------------------------------------------------------- actions

    // Every action: accepted, refused (201, 403, 204, 500, the bodies without
    // a message), no connection, a connection dropped.
    void contract_data() { Contract::addRows(actions(), {403, 204, 500}); }
    void contract() { Contract::run(actions(), *backend, kToken); }

    void unreadCountConnectionFailureIsAnError()
    {
        // The address is changed after init has signed in, so the request itself is what fails. No
        // reply means ClientException, whereas a refusal with a status would read as 0.
        ApiConstants::setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        awaitFailure<ClientException>(NotificationService::getUnreadCount(7));
    }

    void withoutATokenNoAuthorization()
    {
        // The token is removed after signing in. The request must still go out and be answered,
        // with the header left out altogether rather than sent with an empty token.
        stores.credentials->values.clear();
        backend->on("GET", "/api/notifications/unread-count/7", FakeReply::json(200, R"({"unread_count":1})"));
        QCOMPARE(awaitTask(NotificationService::getUnreadCount(7)), 1);
        QVERIFY(!backend->lastRequest().headers.contains("authorization"));
    }
};

// The guiless main provides a QCoreApplication, whose event loop the network calls need, without a
// display. The .moc include must stay below the class, because moc's output for a Q_OBJECT class
// in a .cpp file needs its full definition.
QTEST_GUILESS_MAIN(NotificationServiceTest)
#include "test_notification_service.moc"
