/*
 * Runs the HTTP client layer against a fake backend and checks both sides of it: what the caller
 * gets back and what the server recorded. A test scripts replies with `on()`, waits for a task
 * through `awaitTask` or `awaitFailure`, then compares the result, the error text or the recorded
 * request. The credential store and the base address in `ApiConstants` are shared state behind
 * these calls. Starting a `FakeBackend` moves the base address to it, so a test that starts a
 * second one has to set the address back before its requests.
 */
#include "support/await_task.h"
#include "support/fake_backend.h"
#include "support/test_env.h"

#include "services/api_exception.h"
#include "services/api_helper.h"
#include "services/api_service.h"
#include "services/file_upload_service.h"
#include "services/http_request.h"
#include "services/request_guards.h"
#include "utils/api_constants.h"

#include <QLoggingCategory>
#include <QTemporaryDir>

namespace {

// A small client operation written the way every client writes one: one
// endpoint, read through the request step.
QCoro::Task<Json> readThing(Http::Connection connection = {})
{
    // This is a plain function that hands on the task of `Http::fetch`, so `thing` is destroyed
    // while the reply is still awaited. The request made by `now()` has to hold what it needs by
    // itself.
    const Http::Endpoint thing("GET", "/api/thing", 200, Refuse::layer("Falha ao carregar."), std::move(connection));
    return Http::fetch(thing.now(), [](const Json &json) { return json; });
}

// Serves to get one complete reply before the call under test, which leaves a kept-alive
// connection that the next request can reuse.
QCoro::Task<Json> readWarm()
{
    const Http::Endpoint warm("GET", "/api/warm", 200, Refuse::layer("Falha."));
    return Http::fetch(warm.now(), [](const Json &json) { return json; });
}

// The file is flushed and closed when `f` goes out of scope, so the content is on disk once the
// path is returned. `dir` removes it on destruction and therefore has to outlive the task that
// reads the path.
QString writeTempFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}

} // namespace

// Qt Test runs `init` and `cleanup` around each data row, not just around each test function, so
// rows can't see one another's tokens, scripted replies or recorded requests. A slot ending in
// `_data` fills the table for the slot it is named after.
class ApiLayerTest : public QObject {
    Q_OBJECT

private:
    // Tests reach the stored token through `credentials->values` and make reads fail with
    // `credentials->failReads`. Since `init` installs the stores again, neither setting has to be
    // undone at the end of a test.
    TestStores stores{};
    // Held by pointer so that `cleanup` can destroy the server and `init` can build another one,
    // with an empty request record.
    std::unique_ptr<FakeBackend> backend;

private Q_SLOTS:
    void init()
    {
        stores = TestStores::install();
        // The server has to be started before a test uses the base address. A failed start ends
        // the run of this row here instead of showing up later as a connection error.
        backend = std::make_unique<FakeBackend>();
        QVERIFY(backend->start());
    }
    void cleanup() { backend.reset(); }

    // Pins the exact text of three exception types. Two of them share the name `ApiException` but
    // read differently: with status 404 the layer's gives "Erro 404: Falha" and drops the number
    // when there is none, while the service's keeps its frame and writes "null".
    void textForms_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        QTest::newRow("layer with status") << ApiException("Falha", 404).toString() << "Erro 404: Falha";
        QTest::newRow("layer without status") << ApiException("Falha").toString() << "Falha";
        QTest::newRow("service with status")
            << ApiService::ApiException("Falha ao excluir unidade.", 409).toString()
            << "ApiException: Falha ao excluir unidade. (Status Code: 409)";
        QTest::newRow("service without status")
            << ApiService::ApiException("Erro de conexão.").toString()
            << "ApiException: Erro de conexão. (Status Code: null)";
        QTest::newRow("plain") << PlainException("Falha ao alterar a senha.").toString()
                               << "Exception: Falha ao alterar a senha.";
    }
    void textForms()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    // Handlers are tried in order, so if the service's exception derived from the layer's, the
    // first one would take it and the flag would turn true. The second handler is empty because
    // landing there is the passing outcome.
    void serviceExceptionIsADistinctType()
    {
        bool caughtByLayerHandler = false;
        try {
            throw ApiService::ApiException("x", 500);
        } catch (const ApiException &) {
            caughtByLayerHandler = true;
        } catch (const ApiService::ApiException &) {
        }
        QVERIFY(!caughtByLayerHandler);
    }

    // The reply's part of the text is the "message" field when the body is a JSON object holding a
    // string there. In the other rows the raw body is used unchanged.
    void handleError_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        // Ends in a stop already, so the rows using it vary the body alone and the joint adds
        // nothing.
        const QString crm = QStringLiteral("Falha ao criar médico.");
        QTest::newRow("message text") << crm << QByteArray(R"({"message":"CRM já cadastrado"})")
                                      << "Falha ao criar médico. Resposta: CRM já cadastrado";
        // A number under "message" does not count as a text: the whole body is shown, not "42".
        QTest::newRow("message not a text") << crm << QByteArray(R"({"message":42})")
                                            << R"(Falha ao criar médico. Resposta: {"message":42})";
        QTest::newRow("no message") << crm << QByteArray(R"({"error":"x"})")
                                    << R"(Falha ao criar médico. Resposta: {"error":"x"})";
        // The "message" inside the array's element is not looked up, as the outermost value has to
        // be an object.
        QTest::newRow("array body") << crm << QByteArray(R"([{"message":"a"}])")
                                    << R"(Falha ao criar médico. Resposta: [{"message":"a"}])";
        QTest::newRow("empty body") << crm << QByteArray() << "Falha ao criar médico. Resposta: ";
        QTest::newRow("not json") << crm << QByteArray("<html>Bad Gateway</html>")
                                  << "Falha ao criar médico. Resposta: <html>Bad Gateway</html>";
        // The joint: one stop between the caller's text and "Resposta".
        const QByteArray token(R"({"message":"Token inválido"})");
        QTest::newRow("no stop of its own") << "Falha no login" << token << "Falha no login. Resposta: Token inválido";
        QTest::newRow("its own stop") << "Falha ao comunicar com a API." << token
                                      << "Falha ao comunicar com a API. Resposta: Token inválido";
        QTest::newRow("an exclamation") << "Falha ao excluir horário!" << token
                                        << "Falha ao excluir horário! Resposta: Token inválido";
        QTest::newRow("a question") << "Falhou?" << token << "Falhou? Resposta: Token inválido";
        QTest::newRow("an ellipsis") << "Falha ao salvar…" << token << "Falha ao salvar… Resposta: Token inválido";
        // Only the last character decides. "Falha em 1.5" ends in "5", so a stop is added in spite
        // of the one inside.
        QTest::newRow("a stop inside only") << "Falha em 1.5" << token << "Falha em 1.5. Resposta: Token inválido";
        // An empty text has no closing mark either, so the result starts with the added stop.
        QTest::newRow("empty text") << "" << token << ". Resposta: Token inválido";
    }
    void handleError()
    {
        QFETCH(QString, message);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        HttpReply reply;
        reply.status = 400;
        reply.body = body;
        try {
            ApiHelper::handleError(reply, message);
            // `handleError` reports by throwing. Were it to return, the test would otherwise pass
            // without having compared anything.
            QFAIL("handleError returned");
        } catch (const ApiException &e) {
            QCOMPARE(e.message(), expected);
            QCOMPARE(e.statusCode(), std::optional<int>(400));
        }
    }

    void headersFollowTheStoredToken()
    {
        Headers headers = awaitTask(ApiHelper::getHeaders());
        // Comparing the whole set also shows that no Authorization entry, not even an empty one,
        // is there while the store holds no token.
        QCOMPARE(headers, (Headers{{"Content-Type", "application/json; charset=UTF-8"}}));

        stores.credentials->values.insert("jwt_token", "abc.def.ghi");
        headers = awaitTask(ApiHelper::getHeaders());
        QCOMPARE(headers.value("Authorization"), QString("Bearer abc.def.ghi"));

        // Read anew on every call: a sign-out between two requests is seen.
        stores.credentials->values.clear();
        QVERIFY(!awaitTask(ApiHelper::getHeaders()).contains("Authorization"));
    }

    // A store that can't be read is an error for the caller and is not treated as being signed
    // out, which would send the request without a token.
    void headersSurfaceAFailingStore()
    {
        stores.credentials->failReads = true;
        awaitFailure<PlainException>(ApiHelper::getHeaders());
    }

    void requestCarriesHeadersAndToken()
    {
        // `readThing` never mentions the token, so finding it in the recorded request shows that
        // the request step took it from the store.
        stores.credentials->values.insert("jwt_token", "tok");
        backend->on("GET", "/api/thing", FakeReply::json(200, R"({"a":1})"));
        awaitTask(readThing());
        const RecordedRequest &req = backend->lastRequest();
        QCOMPARE(req.header("authorization"), QByteArray("Bearer tok"));
        QCOMPARE(req.header("content-type"), QByteArray("application/json; charset=UTF-8"));
    }

    void tokenNeverLeavesTheBackendOrigin()
    {
        FakeBackend other;
        QVERIFY(other.start());   // points ApiConstants at `other`
        // Without this line `other` would count as the backend, and a token sent to it would be
        // correct.
        ApiConstants::setBaseUrl(backend->baseUrl());
        other.on("GET", "/picture.png", FakeReply::raw(200, "png", "image/png"));
        // The caller passes the token explicitly here, so `Http::get` has to drop it itself by
        // comparing the address with the base address. Leaving the store out of it would not be
        // enough.
        Headers headers{{"Authorization", "Bearer tok"}};
        awaitTask(Http::get(QUrl(other.baseUrl() + "/picture.png"), headers));
        QVERIFY(other.lastRequest().header("authorization").isEmpty());
    }

    // A full address through the request step (a file the backend names):
    // the stored token alone, no content type, and only on the backend's own
    // origin, where the store is read (its failure reaches the caller); for
    // another host the store is not even read.
    void fullAddressCarriesTheTokenOnlyToTheBackend_data()
    {
        QTest::addColumn<bool>("onBackend");
        QTest::addColumn<bool>("storeFails");
        QTest::addColumn<QByteArray>("authorization");
        QTest::newRow("backend") << true << false << QByteArray("Bearer tok");
        QTest::newRow("another host") << false << false << QByteArray();
        QTest::newRow("another host, failing store") << false << true << QByteArray();
        // The expected header is not compared in this row, since the test ends before a request
        // exists to look at.
        QTest::newRow("backend, failing store") << true << true << QByteArray();
    }
    void fullAddressCarriesTheTokenOnlyToTheBackend()
    {
        QFETCH(bool, onBackend);
        QFETCH(bool, storeFails);
        QFETCH(QByteArray, authorization);
        FakeBackend other;
        QVERIFY(other.start());
        ApiConstants::setBaseUrl(backend->baseUrl());
        stores.credentials->values.insert("jwt_token", "tok");
        stores.credentials->failReads = storeFails;
        FakeBackend &server = onBackend ? *backend : other;
        server.on("GET", "/uploads/a.pdf", FakeReply::raw(200, "%PDF-1.4", "application/pdf"));
        // The path is empty because `to()` brings the complete address.
        const Http::Endpoint file = Http::Endpoint("GET", QString(), 200, Refuse::plain("Falha.")).withTokenOnly();

        Http::Request request = file.to(QUrl(server.baseUrl() + "/uploads/a.pdf"));
        // The store is read before anything is sent: its failure reaches the caller as
        // `PlainException`, and the server has recorded no request.
        if (onBackend && storeFails) {
            awaitFailure<PlainException>(Http::exchange(std::move(request)));
            QVERIFY(server.requests().isEmpty());
            return;
        }
        // In the row with another host and a failing store, the download succeeding is the proof
        // that the store was left alone.
        QCOMPARE(awaitTask(Http::exchange(std::move(request))).body, QByteArray("%PDF-1.4"));
        QCOMPARE(server.lastRequest().header("authorization"), authorization);
        QVERIFY(!server.lastRequest().headers.contains("content-type"));
    }

    void statusInTheRefusalText()
    {
        backend->on("GET", "/uploads/a.pdf", FakeReply::raw(403, "{}", "application/json"));
        // The "%1" in the refusal text takes the reply's status, 403 here. The body "{}" has no
        // place in this form, which the exact comparison below confirms.
        const Http::Endpoint file("GET", QString(), 200, Refuse::plainStatusText("Falha ao baixar (status %1)."));
        Http::Request request = file.to(QUrl(backend->baseUrl() + "/uploads/a.pdf"));
        try {
            awaitTask(Http::exchange(std::move(request)));
            QFAIL("the download succeeded");
        } catch (const PlainException &e) {
            QCOMPARE(e.toString(), QStringLiteral("Exception: Falha ao baixar (status 403)."));
        }
    }

    // A call's address: the base given, the path's "%n" replaced once each
    // (an argument holding "%2" stays as it is), the query appended.
    void endpointAddress_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no argument") << "/api/manuals" << QStringList() << "http://h:1/api/manuals";
        QTest::newRow("two arguments") << "/api/w/%1/%2" << QStringList{"3", "2"} << "http://h:1/api/w/3/2";
        // Filling both places gives "/api/a%2/b", and encoding the literal percent sign turns "%2"
        // into "%252". Replacing one argument after the other would put "b" inside the first
        // argument too.
        QTest::newRow("argument holding %2") << "/api/%1/%2" << QStringList{"a%2", "b"} << "http://h:1/api/a%252/b";
        QTest::newRow("query in the path") << "/api/f?d=%1" << QStringList{"3"} << "http://h:1/api/f?d=3";
        // There is no "%1" for "x" to fill, so the argument is ignored, and "%3" stays as literal
        // text, encoded as "%253".
        QTest::newRow("percent without argument") << "/api/%3" << QStringList{"x"} << "http://h:1/api/%253";
    }
    void endpointAddress()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        const Http::Endpoint endpoint("GET", path, 200, Refuse::fixed("x"));
        // Picks the overload by the number of arguments. The rows hold two at most, so a row with
        // three would need another branch here.
        const Http::Request request = args.isEmpty()   ? endpoint.at("http://h:1")
                                      : args.size() == 1 ? endpoint.at("http://h:1", args[0])
                                                         : endpoint.at("http://h:1", args[0], args[1]);
        QCOMPARE(request.url().toString(QUrl::FullyEncoded), expected);

        QUrlQuery query;
        query.addQueryItem("year", "2025");
        query.addQueryItem("department_id", "3");
        // Runs for each row, so it covers "/api/f?d=%1" as well: there the query set here takes
        // the place of the path's own "d=1" and is not joined to it.
        QCOMPARE(endpoint.at("http://h:1", QStringLiteral("1"), QStringLiteral("2")).withQuery(query).url().query(),
                 QStringLiteral("year=2025&department_id=3"));
    }

    // The refusal and connection-failure forms of the request core, as the
    // clients combine them.
    void failureForms_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("replyKind");   // 0 refused 500, 1 closed port, 2 not JSON, 3 dropped, 4 refused 400
        QTest::addColumn<QString>("expectedType");
        QTest::addColumn<QString>("expectedText");

        QTest::newRow("guarded, refusal passes") << "all" << 0 << "api" << "Erro 500: Falha ao carregar. Resposta: boom";
        // A 400 has its own row beside the 500 because Qt's network classes report the two with
        // different kinds of error code. Both have to end as a refusal with their status, not as a
        // connection failure.
        QTest::newRow("guarded, 400 is a refusal") << "all" << 4 << "api" << "Erro 400: Falha ao carregar. Resposta: boom";
        QTest::newRow("guarded, closed port") << "all" << 1 << "api" << "Erro de conexão: Connection refused";
        QTest::newRow("guarded, not JSON") << "all" << 2 << "api" << "Erro de conexão: resposta inválida do servidor";
        // Only the prefix is pinned, as the check below compares beginnings.
        QTest::newRow("guarded, connection dropped") << "all" << 3 << "api" << "Erro de conexão: ";
        QTest::newRow("transport only, closed port") << "transport" << 1 << "api" << "Sem conexão.";
        // This guard rewrites connection failures only. The server did answer here, so the
        // parser's `FormatException` passes through with its type and text unchanged.
        QTest::newRow("transport only, not JSON passes") << "transport" << 2 << "format" << "resposta inválida do servidor";
        QTest::newRow("unguarded, closed port") << "none" << 1 << "client" << "Connection refused";
        QTest::newRow("unguarded, refusal") << "none" << 0 << "api" << "Erro 500: Falha ao carregar. Resposta: boom";
    }
    void failureForms()
    {
        QFETCH(QString, form);
        QFETCH(int, replyKind);
        QFETCH(QString, expectedType);
        QFETCH(QString, expectedText);

        if (replyKind == 0 || replyKind == 4)
            backend->on("GET", "/api/thing", FakeReply::json(replyKind == 0 ? 500 : 400, R"({"message":"boom"})"));
        else if (replyKind == 1)
            ApiConstants::setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        else if (replyKind == 2)
            backend->on("GET", "/api/thing", FakeReply::raw(200, "<html>ok</html>", "text/html"));
        else
            backend->on("GET", "/api/thing", FakeReply::drop());

        // The task is made outside the `try`, so the failure has to come from awaiting it. An
        // exception thrown by the call itself would not be caught below.
        auto task = form == "all"         ? readThing(Guard::all("Erro de conexão: "))
                    : form == "transport" ? readThing(Guard::transport("Sem conexão."))
                                          : readThing();
        try {
            awaitTask(std::move(task));
            QFAIL("the operation succeeded");
        } catch (const ApiException &e) {
            QCOMPARE(QString("api"), expectedType);
            QVERIFY2(e.toString().startsWith(expectedText), qPrintable(e.toString()));
            // Without a refusal the exception carries no status. This holds for the reply that is
            // not JSON too, although it arrived with a 200.
            if (replyKind != 0 && replyKind != 4)
                QVERIFY(!e.statusCode());
        } catch (const FormatException &e) {
            QCOMPARE(QString("format"), expectedType);
            QVERIFY(e.toString().startsWith(expectedText));
        } catch (const ClientException &e) {
            QCOMPARE(QString("client"), expectedType);
            QVERIFY(e.toString().startsWith(expectedText));
        }
    }

    // A write whose connection closes before any reply reaches the backend
    // once: the network layer does not send it again on its own, the caller
    // gets the connection failure and nothing more goes out. A connection
    // kept alive by an earlier reply is the usual way this happens.
    void aWriteIsSentOnce_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("body");   // 0 JSON, 1 multipart with a file, 2 multipart fields only, 3 none
        QTest::addColumn<bool>("reused");
        QTest::newRow("POST JSON, fresh connection") << QByteArray("POST") << 0 << false;
        QTest::newRow("POST JSON, reused connection") << QByteArray("POST") << 0 << true;
        QTest::newRow("POST without a body, reused connection") << QByteArray("POST") << 3 << true;
        QTest::newRow("POST multipart file, reused connection") << QByteArray("POST") << 1 << true;
        QTest::newRow("POST multipart fields, reused connection") << QByteArray("POST") << 2 << true;
        QTest::newRow("PATCH JSON, reused connection") << QByteArray("PATCH") << 0 << true;
    }
    void aWriteIsSentOnce()
    {
        QFETCH(QByteArray, method);
        QFETCH(int, body);
        QFETCH(bool, reused);
        QTemporaryDir dir;
        // The file has to exist for the multipart row that names it. The other rows don't use it.
        const QString path = writeTempFile(dir, "foto.png", "PNGDATA");
        backend->on("GET", "/api/warm", FakeReply::json(200, "{}"));
        backend->on(method, "/api/unidades", FakeReply::drop());
        // Lets the write go out on a connection that has already carried a reply, which the server
        // then closes. That is the situation where a network layer may be tempted to repeat a
        // request.
        if (reused)
            QCOMPARE(awaitTask(readWarm()).dump(), std::string("{}"));

        const Http::Endpoint write(method, "/api/unidades", 201, Refuse::layer("Falha ao criar unidade."),
                                   Guard::all("Erro de conexão: "));
        // Builds the request for the row's kind of body: 0 is JSON, 1 a form with a file, 2 a form
        // with fields only, and 3 falls through to the bare request.
        const auto request = [&]() -> Http::Request {
            if (body == 0)
                return write.now().withJson(Json{{"nome", "Unidade Centro"}});
            if (body == 1)
                return write.now().withForm({{"nome", "Centro"}}, FilePart{"file", path, "foto.png", "image/png"});
            if (body == 2)
                return write.now().withForm({{"nome", "Centro"}}, std::nullopt);
            return write.now();
        };
        const auto e = awaitFailure<ApiException>(Http::perform(request()));
        // The expected text is looked up in Qt's own translations, so the comparison holds
        // whichever language Qt reports the closed connection in.
        QCOMPARE(e.toString(), "Erro de conexão: " + QCoreApplication::translate("QHttp", "Connection closed"));
        QVERIFY(!e.statusCode());

        // Anything sent again would follow within a few milliseconds.
        QTest::qWait(300);
        QCOMPARE(backend->requestCount(method, "/api/unidades"), 1);
        // Counts the requests of any method and path: the warming GET and the write make 2 with a
        // reused connection, the write alone makes 1.
        QCOMPARE(backend->requests().size(), reused ? 2 : 1);
    }

    // A reply cut short reads plainly, in Portuguese; the parser's own words
    // go to the debug log only, without the text it quotes.
    void malformedReplyReadsPlainlyAndTheLogKeepsTheDetail()
    {
        // The client's debug lines, whatever the environment's logging rules say.
        static QStringList log;
        // The filter and the message handler are plain function pointers, so their lambdas can't
        // capture anything and reach these through static storage. Statics outlast a run, hence
        // the clearing below.
        static QLoggingCategory::CategoryFilter previous = nullptr;
        log.clear();
        // `installFilter` passes the existing categories through the new filter before it returns
        // the old one. `previous` is still null during that first pass, so the lambda has to check
        // it.
        previous = QLoggingCategory::installFilter([](QLoggingCategory *category) {
            if (previous)
                previous(category);
            // Comes after the previous filter so that a logging rule that turned the category off
            // is overridden.
            if (qstrcmp(category->categoryName(), "varena.http") == 0)
                category->setEnabled(QtDebugMsg, true);
        });
        // Keeps the handler that was in place for restoring it later. Messages of other categories
        // are dropped while this one is installed.
        const QtMessageHandler handler =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &message) {
                if (qstrcmp(context.category, "varena.http") == 0)
                    log.append(message);
            });
        // The body stops inside a string, with neither the quote nor the brace closed. The token
        // in it is what a parser quoting its input would carry into the log.
        backend->on("GET", "/api/thing", FakeReply::json(200, "{\"token\":\"tok-secreto-42"));
        QString shown;
        try {
            // The second argument is the operation's name as it appears in the log line, "Erro
            // inesperado em readThing".
            awaitTask(readThing(Guard::all("Erro de conexão: ", "readThing")));
        } catch (const ApiException &e) {
            shown = e.toString();
        }
        // Both hooks are put back before the first check, because a failing check returns from the
        // function and would leave them installed for the tests that follow.
        qInstallMessageHandler(handler);
        QLoggingCategory::installFilter(previous);
        QCOMPARE(shown, u"Erro de conexão: resposta inválida do servidor"_qs);
        const QString logged = log.join(u'\n');
        // The opening parenthesis starts the parser's detail, which the text shown to the user
        // above does not have.
        QVERIFY2(logged.contains(u"Erro inesperado em readThing: resposta inválida do servidor ("_qs), qPrintable(logged));
        QVERIFY2(logged.contains(u"parse error"_qs), qPrintable(logged));
        QVERIFY2(!logged.contains(u"tok-secreto-42"_qs), qPrintable(logged));
    }

    void charsetDecoding_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("byCharset");
        // The two encodings differ in length: "ç" and "ã" take two bytes each in UTF-8 and one in
        // Latin-1, so the word has 11 bytes against 9. Decoding by the wrong charset can't give
        // the same text.
        const QByteArray utf8 = QString("Conceição").toUtf8();
        const QByteArray latin1 = QString("Conceição").toLatin1();
        QTest::newRow("json without charset is UTF-8") << QByteArray("application/json") << utf8 << "Conceição";
        QTest::newRow("declared utf-8") << QByteArray("text/plain; charset=utf-8") << utf8 << "Conceição";
        QTest::newRow("declared latin-1") << QByteArray("application/json; charset=ISO-8859-1") << latin1 << "Conceição";
        QTest::newRow("quoted charset") << QByteArray("text/plain; charset=\"UTF-8\"") << utf8 << "Conceição";
        // The default depends on the type: with no charset given, text/plain is read as Latin-1
        // while JSON is read as UTF-8.
        QTest::newRow("text without charset is Latin-1") << QByteArray("text/plain") << latin1 << "Conceição";
    }
    void charsetDecoding()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, byCharset);
        HttpReply reply{200, body, contentType};
        QCOMPARE(reply.bodyByCharset(), byCharset);
    }

    void strictUtf8RejectsBadBytes()
    {
        // The byte 0xE9 is "é" in Latin-1, but in UTF-8 it opens a three-byte sequence, and here
        // nothing follows it. Decoding has to throw instead of putting in a replacement character.
        HttpReply reply{200, QByteArray("caf\xe9", 4), "application/json"};
        QVERIFY_THROWS_EXCEPTION(FormatException, reply.bodyUtf8());
        // JSON without a charset is decoded as UTF-8, so this way ends in the same strict check.
        QVERIFY_THROWS_EXCEPTION(FormatException, reply.bodyByCharset());
    }

    // The general upload.
    void upload_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");   // result, or "!" + error text
        QTest::addColumn<int>("errorStatus");
        QTest::newRow("201 relative url") << 201 << QByteArray(R"({"url":"/uploads/noticias/a.png"})")
                                          << "/uploads/noticias/a.png" << -1;
        QTest::newRow("200 full url") << 200 << QByteArray("{\"url\":\"https://cdn.example/a.png\"}")
                                      << "https://cdn.example/a.png" << -1;
        // The upload was accepted, but without "url" there is nothing to return. The error keeps
        // the status 200, unlike the row with a reply that isn't JSON, which has none.
        QTest::newRow("200 empty object")
            << 200 << QByteArray("{}")
            << "!A resposta da API de upload não continha um caminho de arquivo (url)." << 200;
        QTest::newRow("413") << 413 << QByteArray("Arquivo grande demais")
                             << "!Falha no upload do arquivo: Arquivo grande demais" << 413;
        // A 202 is refused even though its body holds a usable "url": being in the 2xx range is
        // not enough.
        QTest::newRow("202 is a refusal") << 202 << QByteArray(R"({"url":"/x"})")
                                          << "!Falha no upload do arquivo: {\"url\":\"/x\"}" << 202;
        QTest::newRow("not JSON") << 201 << QByteArray("ok")
                                  << "!Ocorreu um erro inesperado durante o upload: resposta inválida do servidor" << -1;
    }
    void upload()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        QFETCH(int, errorStatus);
        QTemporaryDir dir;
        const QString path = writeTempFile(dir, "foto.png", "PNGDATA");
        stores.credentials->values.insert("jwt_token", "tok");
        backend->on("POST", "/uploads/noticias", FakeReply::json(status, body));

        auto task = FileUploadService::uploadPlatformFile({path, "foto.png", "png"},
                                                          FileUploadService::Folder::Noticias);
        // A leading "!" marks a row that expects a failure. The rest of the text is compared as a
        // beginning, since parser detail may follow, and an `errorStatus` below zero stands for no
        // status.
        if (!expected.startsWith('!')) {
            QCOMPARE(awaitTask(std::move(task)), expected);
        } else {
            const auto e = awaitFailure<ApiException>(std::move(task));
            QVERIFY2(e.message().startsWith(expected.mid(1)), qPrintable(e.message()));
            QCOMPARE(e.statusCode(), errorStatus < 0 ? std::nullopt : std::optional<int>(errorStatus));
        }

        // Checked after successes and failures alike, because in each row the upload reached the
        // server before the outcome was decided.
        const RecordedRequest &req = backend->lastRequest();
        QVERIFY(req.header("content-type").startsWith("multipart/form-data; boundary="));
        QCOMPARE(req.header("authorization"), QByteArray("Bearer tok"));
        QVERIFY(req.body.contains("Content-Disposition: form-data; name=\"file\"; filename=\"foto.png\""));
        // The part is sent with the general binary type even for "foto.png": the extension passed
        // in does not turn into an image type.
        QVERIFY(req.body.contains("Content-Type: application/octet-stream"));
        QVERIFY(req.body.contains("PNGDATA"));
    }

    void uploadFailuresWithoutReply()
    {
        QTemporaryDir dir;
        const QString path = writeTempFile(dir, "a.pdf", "%PDF");
        ApiConstants::setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        auto e = awaitFailure<ApiException>(
            FileUploadService::uploadPlatformFile({path, "a.pdf", "pdf"}, FileUploadService::Folder::Convenios));
        QVERIFY(e.message().startsWith("Erro de conexão com o servidor: "));
        // The exception from the layer below is wrapped by its text alone, so its type name must
        // not show up in what the user reads.
        QVERIFY(!e.message().contains("ClientException"));
        QVERIFY(!e.statusCode());

        // The base address still points at the closed port, so this text shows that the unreadable
        // file is reported rather than the connection.
        e = awaitFailure<ApiException>(FileUploadService::uploadPlatformFile(
            {dir.filePath("missing.pdf"), "missing.pdf", "pdf"}, FileUploadService::Folder::Convenios));
        QVERIFY(e.message().startsWith("Ocorreu um erro inesperado durante o upload: Não foi possível ler o arquivo"));
    }
};

// Sets up a `QCoreApplication`, which gives the sockets and awaited tasks their event loop without
// needing a display.
QTEST_GUILESS_MAIN(ApiLayerTest)
#include "test_api_layer.moc"
