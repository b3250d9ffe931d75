// The chat's records (ChatContact, ChatMessage) and ChatService on the fake
// backend: contacts, histories, the upload, and the nested "Erro de conexão"
// texts every failure ends in.

#include "support/await_task.h"
#include "support/client_contract.h"
#include "support/fake_backend.h"
#include "support/multipart.h"
#include "support/signed_in.h"
#include "support/test_env.h"

#include "models/chat/chat_model.h"
#include "services/chat/chat_service.h"
#include "utils/errors.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <ctime>

namespace {

// init() signs in with this token and contract() passes the same one to Contract::run(), so the
// two have to stay one constant.
const QString kToken = QStringLiteral("tok-chat");

// The bytes go to the parser unchanged, so accented text in the literals arrives in the encoding
// of this source file.
Json parsed(const QByteArray &json) { return Json::parse(json.toStdString()); }

// Builds a valid message object and splices `members` in right before the closing brace. The
// argument must therefore be empty or begin with a comma: `,"is_read":1` gives
// `..."timestamp":"2025-03-01T12:00:00","is_read":1}`.
QByteArray message(const QByteArray &members)
{
    return R"({"sender_id":3,"recipient_id":7,"text":"Olá","timestamp":"2025-03-01T12:00:00")" + members + "}";
}

// The file every upload of this suite sends.
QString &uploadPath()
{
    // The path is known only once initTestCase() has made the directory, so it is kept behind a
    // reference that is written there and read by each upload when it starts.
    static QString path;
    return path;
}

using Contract::discard;

// One table feeds both contract_data() and contract(), so the rows announced and the operations
// run cannot drift apart. The calls are wrapped in lambdas: building the table sends nothing, and
// the upload path is read only when its row runs.
const QList<Contract::Operation> &operations()
{
    const QString contacts = QStringLiteral("Erro de conexão ao buscar contatos: ");
    const QString history = QStringLiteral("Erro de conexão ao buscar histórico do chat: ");
    const QString upload = QStringLiteral("Erro de conexão durante o upload: ");
    static const QList<Contract::Operation> list = {
        {"fetchContacts", [] { return discard(ChatService::fetchContacts(7)); }, "GET", "/api/chat/contacts",
         "user_id=7", 200, "[]", "", Contract::reworded(Contract::plainWithStatus("Falha ao carregar contatos: ")),
         Contract::plainGuarded(contacts)},
        {"fetchChatHistory", [] { return discard(ChatService::fetchChatHistory(7, 3, QStringLiteral("group"))); },
         "GET", "/api/chat/history/7/3", "type=group", 200, "[]", "",
         Contract::reworded(Contract::plainWithStatus("Falha ao carregar histórico do chat: ")),
         Contract::plainGuarded(history)},
        {"uploadFile",
         [] { return discard(ChatService::uploadFile(PickedFile::fromPath(uploadPath()))); }, "POST",
         "/api/chat/upload", "", 201, R"({"url":"/uploads/chat/a.pdf","original_name":"laudo.pdf"})", "",
         Contract::reworded(Contract::plainWithStatus("Falha no upload do arquivo: ")), Contract::plainGuarded(upload),
         Contract::Sent::Multipart, 202},
    };
    return list;
}

} // namespace

// Record tests decode JSON literals directly with fromJson(), while client tests queue a reply on
// the fake backend, await the ChatService task and then look at the result or at the request that
// was sent. Decoding errors appear as DecodingError in the first group and wrapped in a
// PlainException in the second. The time zone and the upload file are set up once for the whole
// suite; the backend is renewed around every test function and data row.
class ChatServiceTest : public QObject, SignedInClient {
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        // A zone away from UTC, so that "converted to local time" shows.
        qputenv("TZ", "America/Sao_Paulo");
        // Makes the C library take up the new TZ value; it has to happen before the first time
        // conversion in this process.
        tzset();
        QVERIFY(m_dir.isValid());
        uploadPath() = m_dir.filePath(QStringLiteral("laudo.pdf"));
        // The file is closed, and its bytes flushed, when this local goes out of scope, so every
        // later upload reads the full content.
        QFile file(uploadPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4");
    }
    void init() { QVERIFY(signInClient(kToken)); }
    // Dropping the backend here keeps replies and recorded requests of one test, or one data row,
    // from reaching the next.
    void cleanup() { backend.reset(); }

    // -------------------------------------------------------------- records

    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("initials");
        QTest::newRow("user, three words: first and last") << "Alfa da Beta" << "user" << "AB";
        // A single word gives one letter, not the same letter twice as both first and last word.
        QTest::newRow("user, blanks around one word") << "  Alfa  " << "user" << "A";
        QTest::newRow("user, two blanks inside") << "alfa  beta" << "user" << "AB";
        // Groups take the second word, not the last: the same name as a user's would give "EN".
        // The double blank must not count as an empty word.
        QTest::newRow("group, first two words") << "Equipe  Recepção Norte" << "group" << "ER";
        QTest::newRow("group, one word") << "Financeiro" << "group" << "F";
        QTest::newRow("group, lower case, accents") << "équipe ágil" << "group" << "ÉÁ";
        QTest::newRow("empty") << "" << "user" << "?";
        QTest::newRow("empty group") << "" << "group" << "?";
        // Not empty as a string, but it holds no word, so it ends in the same "?" as the empty
        // name.
        QTest::newRow("blanks only") << "   " << "user" << "?";
    }
    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, initials);
        // Filled by hand rather than decoded, since only the name and the type matter for the
        // initials.
        ChatContact contact;
        contact.name = name;
        contact.type = type;
        QCOMPARE(contact.initials(), initials);
    }

    void contactDefaults()
    {
        // Holds just the members a contact cannot do without; the missing status is read as
        // "Offline".
        const ChatContact bare = ChatContact::fromJson(parsed(R"({"id":4,"name":"Ana","type":"user"})"));
        QCOMPARE(bare.status, QStringLiteral("Offline"));
        QVERIFY(!bare.isGroup());
        // A picture address that is null, absent or a text reads the same.
        for (const QByteArray &avatar : {QByteArray(R"(,"avatar_url":null)"), QByteArray(R"(,"avatar_url":"/a.png")")})
            QCOMPARE(ChatContact::fromJson(parsed(R"({"id":4,"name":"Ana","type":"user")" + avatar + "}")), bare);
        const ChatContact group =
            ChatContact::fromJson(parsed(R"({"id":4,"name":"Recepção","type":"group","status":"Online"})"));
        QVERIFY(group.isGroup());
        QCOMPARE(group.status, ChatContact::online);
    }

    void messageDefaultsAndTime()
    {
        // With no extra members the optional ones take their defaults: type text, unread, no file
        // name.
        const ChatMessage bare = ChatMessage::fromJson(parsed(message("")));
        QCOMPARE(bare.senderId, 3);
        QCOMPARE(bare.type, ChatMessage::typeText);
        QVERIFY(!bare.isRead);
        QCOMPARE(bare.fileName, std::nullopt);
        // Without a zone designator the time is local as written ...
        QCOMPARE(bare.timestamp.time(), QTime(12, 0));
        QCOMPARE(bare.timestamp.timeSpec(), Qt::LocalTime);

        // ... with one it is converted, so a conversation never mixes zones.
        const ChatMessage file = ChatMessage::fromJson(parsed(
            R"({"sender_id":7,"recipient_id":3,"text":"/uploads/chat/x.pdf","type":"file","file_name":"Laudo.pdf",
                "timestamp":"2025-03-01T12:00:00Z","is_read":true})"));
        QCOMPARE(file.type, ChatMessage::typeFile);
        QCOMPARE(file.fileName, std::optional<QString>(QStringLiteral("Laudo.pdf")));
        QVERIFY(file.isRead);
        // The local spec alone would not prove a conversion: a reader that ignored the "Z" would
        // also give a local time, but 12:00. The hour below tells them apart, and depends on the
        // zone set in initTestCase().
        QCOMPARE(file.timestamp.timeSpec(), Qt::LocalTime);
        QCOMPARE(file.timestamp.time(), QTime(9, 0));   // 12:00 UTC in São Paulo
    }

    void malformedRecords_data()
    {
        // Chooses the decoder in malformedRecords(): true for ChatContact, false for ChatMessage.
        QTest::addColumn<bool>("contact");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("contact without id") << true << QByteArray(R"({"name":"Ana","type":"user"})");
        QTest::newRow("contact id as text") << true << QByteArray(R"({"id":"4","name":"Ana","type":"user"})");
        QTest::newRow("contact without type") << true << QByteArray(R"({"id":4,"name":"Ana"})");
        // Null and text are accepted for this member, see contactDefaults(), but another JSON type
        // is an error and not treated as absent.
        QTest::newRow("avatar a number") << true << QByteArray(R"({"id":4,"name":"Ana","type":"user","avatar_url":1})");
        QTest::newRow("message without timestamp")
            << false << QByteArray(R"({"sender_id":3,"recipient_id":7,"text":"Olá"})");
        QTest::newRow("message without recipient") << false
                                                    << QByteArray(R"({"sender_id":3,"text":"Olá","timestamp":"2025-03-01"})");
        // The text recipient is appended at the end, then the numeric one is cut out together with
        // its comma. The pattern has no quotes around the 7, so it matches only the original
        // member and leaves `"recipient_id":"7"` as the sole one.
        QTest::newRow("recipient as text") << false << message(R"(,"recipient_id":"7")").replace(R"("recipient_id":7,)", "");
        // A number is not taken as a truth value, so 1 fails instead of reading as true.
        QTest::newRow("is_read a number") << false << message(R"(,"is_read":1)");
        QTest::newRow("timestamp not a date") << false << message("").replace("2025-03-01T12:00:00", "ontem");
    }
    void malformedRecords()
    {
        QFETCH(bool, contact);
        QFETCH(QByteArray, json);
        if (contact)
            QVERIFY_THROWS_EXCEPTION(DecodingError, ChatContact::fromJson(parsed(json)));
        else
            QVERIFY_THROWS_EXCEPTION(DecodingError, ChatMessage::fromJson(parsed(json)));
    }

    // --------------------------------------------------------------- client

    void contactsInReplyOrder()
    {
        // Both entries carry id 3: a group and a user may share an id, so the list must not be
        // merged or keyed by id alone.
        backend->on("GET", "/api/chat/contacts",
                    FakeReply::json(200, R"([{"id":3,"name":"Recepção","type":"group"},
                                             {"id":3,"name":"Bruno Lima","type":"user","status":"Online"}])"));
        const QList<ChatContact> contacts = awaitTask(ChatService::fetchContacts(std::nullopt));
        QCOMPARE(contacts.size(), 2);
        QVERIFY(contacts.at(0).isGroup());
        QCOMPARE(contacts.at(1).name, QStringLiteral("Bruno Lima"));
        // Without an own id the backend is asked for user 0.
        QCOMPARE(backend->lastRequest().query.toString(), QStringLiteral("user_id=0"));
    }

    // The history is read as UTF-8 whatever the reply declares; one bad
    // message fails the whole history, wrapped like every failure.
    void historyBodies_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("messages");   // -1: the load fails
        QTest::newRow("empty") << QByteArray("application/json") << QByteArray("[]") << 0;
        QTest::newRow("UTF-8 under a Latin-1 label") << QByteArray("application/json; charset=ISO-8859-1")
                                                     << "[" + message("") + "]" << 1;
        QTest::newRow("one without timestamp")
            << QByteArray("application/json")
            << "[" + message("") + R"(,{"sender_id":3,"recipient_id":7,"text":"x"}])" << -1;
    }
    void historyBodies()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(int, messages);
        backend->on("GET", "/api/chat/history/7/3", FakeReply::raw(200, body, contentType));
        if (messages >= 0) {
            // Reading the body by its declared Latin-1 charset would turn "Olá" into "OlÃ¡", which
            // the text comparison below catches.
            const QList<ChatMessage> got = awaitTask(ChatService::fetchChatHistory(7, 3, QStringLiteral("user")));
            QCOMPARE(got.size(), messages);
            if (messages > 0)
                QCOMPARE(got.first().text, QStringLiteral("Olá"));
            // Rows with a count end here; what follows is for the row marked -1.
            return;
        }
        const PlainException e = awaitFailure<PlainException>(ChatService::fetchChatHistory(7, 3, QStringLiteral("user")));
        QVERIFY2(e.message().startsWith(QStringLiteral("Erro de conexão ao buscar histórico do chat: resposta inválida")),
                 qPrintable(e.message()));
    }

    void uploadSendsTheFileAndNeedsBothNames()
    {
        // The extra "size" member must not disturb decoding, and 200 is accepted here just as 201
        // is in the operations table.
        backend->on("POST", "/api/chat/upload",
                    FakeReply::json(200, R"({"url":"/uploads/chat/b.pdf","original_name":"laudo.pdf","size":8})"));
        const ChatService::UploadedFile stored = awaitTask(ChatService::uploadFile(PickedFile::fromPath(uploadPath())));
        QCOMPARE(stored.url, QStringLiteral("/uploads/chat/b.pdf"));
        QCOMPARE(stored.originalName, QStringLiteral("laudo.pdf"));
        // Taken from the last request, so it has to be read before the second upload below.
        const QList<MultipartPart> parts = parseMultipart(backend->lastRequest());
        QCOMPARE(parts.size(), 1);
        QCOMPARE(parts.first().name, QStringLiteral("file"));
        QCOMPARE(parts.first().fileName, QStringLiteral("laudo.pdf"));
        QCOMPARE(parts.first().body, QByteArray("%PDF-1.4"));

        // 201 is a success status, so this failure can only come from decoding the body without
        // its "original_name".
        backend->on("POST", "/api/chat/upload", FakeReply::json(201, R"({"url":"/uploads/chat/b.pdf"})"));
        const PlainException e = awaitFailure<PlainException>(ChatService::uploadFile(PickedFile::fromPath(uploadPath())));
        QVERIFY2(e.message().startsWith(QStringLiteral("Erro de conexão durante o upload: resposta inválida")),
                 qPrintable(e.message()));
        // The wrapped text still names the missing member, so the cause is not lost behind the
        // prefix.
        QVERIFY(e.message().contains(QStringLiteral("original_name")));
    }

    void unreadableFileIsWrappedToo()
    {
        // No file of this name is ever created. fromPath() is evaluated before awaitFailure() is
        // entered, so the error has to come from the upload task and not from picking the path.
        const PlainException e =
            awaitFailure<PlainException>(ChatService::uploadFile(PickedFile::fromPath(m_dir.filePath("nada.pdf"))));
        QVERIFY2(e.message().startsWith(QStringLiteral("Erro de conexão durante o upload: Não foi possível ler")),
                 qPrintable(e.message()));
        // The read fails before anything is sent.
        QVERIFY(backend->requests().isEmpty());
    }

    // Accepted, refused (the nested texts, e.g. "Exception: Erro de conexão
    // ao buscar contatos: Exception: Falha ao carregar contatos: 500"), no
    // connection, dropped; a 204 history is a refusal too.
    void contract_data() { Contract::addRows(operations(), {204, 500}); }
    // Runs once per row added by contract_data(), each time on the backend init() has just set up.
    void contract() { Contract::run(operations(), *backend, kToken); }
};

// Runs with a core application only: there is an event loop for the awaited tasks, but no
// windowing system is needed.
QTEST_GUILESS_MAIN(ChatServiceTest)
#include "test_chat_service.moc"
