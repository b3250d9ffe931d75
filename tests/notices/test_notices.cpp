// Notice and NoticeService.

#include "support/await_task.h"
#include "support/client_contract.h"
#include "support/fake_backend.h"
#include "support/signed_in.h"
#include "support/test_env.h"

#include "models/notices/noticias_model.h"
#include "services/notices/noticias_service.h"

#include <QTimeZone>

namespace {

// Checks how notices are read from JSON and written back, and what the service's calls send and
// return against a fake backend. The operations() table describes the calls once; contract_data()
// turns it into rows and contract() runs them, while the remaining client tests cover queries,
// reply shapes, error texts and character sets. init() signs in with this token before each test
// function and each data row, and cleanup() drops the backend, so replies and recorded requests do
// not carry over to the next row.
const QString kToken = QStringLiteral("tok-noticias");

Notice read(const QByteArray &json) { return Notice::fromJson(Json::parse(json.toStdString())); }

using Contract::Failure;
using Contract::discard;

// Every failure inside the call becomes ApiException "<prefix><erro>" without
// status, the call's own refusal included.
Contract::Refusal refusalInside(const Contract::Connection &)
{
    // Both arguments are ignored and only the start of the text is compared, because the status
    // that follows varies: a 404 goes on with "404: Falha ao carregar a notícia.", as
    // wrappedTexts() spells out.
    return [](Contract::Body, const Contract::Connection &) {
        return Failure::startingWith<ApiException>(QStringLiteral("Erro de conexão ao buscar notícia: Erro "));
    };
}

Contract::Connection plainGuard(QString prefix)
{
    // `prefix` is captured by value because the returned function outlives this call. It gets the
    // failure as it would be without the guard and expects a PlainException whose text begins with
    // the prefix, followed by the start of that failure's text form.
    return [prefix](const Failure &raw) { return Failure::startingWith<PlainException>(prefix + raw.textFormStart()); };
}

const QString kPinPrefix = QStringLiteral("Erro de conexão ao fixar notícia: ");

QByteArray createBody()
{
    // Written out as text, keys in the order they are sent. The image draft() leaves unset is sent
    // as null, not left out, and the draft's id 0 is sent as well.
    return "{\"id\":0,\"title\":\"Reunião\",\"tag\":\"RH\",\"tag_color\":\"#007BFF\",\"content\":\"## Pauta\",\"image_url\":null,\"pdf_url\":\"/uploads/noticias/p.pdf\",\"author_id\":7}";
}

Notice draft()
{
    Notice n{0, QStringLiteral("Reunião")};
    n.tag = QStringLiteral("RH");
    n.tag_color = QStringLiteral("#007BFF");
    n.content = QStringLiteral("## Pauta");
    n.pdf_url = QStringLiteral("/uploads/noticias/p.pdf");
    n.is_pinned = true;   // never sent
    return n;
}

const QList<Contract::Operation> &operations()
{
    // Built once, on the first call, so the returned reference stays valid for contract_data() and
    // contract() alike. Building it sends nothing, since each call sits in a lambda. An entry
    // gives name, call, verb, path, query, success status, reply, expected request body and
    // expected refusal; fetchNoticeById and pinNotice add a guard. updateNotice reuses
    // createBody() with the last key replaced, so its body still carries id 0 while the path says
    // 5.
    static const QList<Contract::Operation> ops = {
        {"fetchNotices", [] { return discard(NoticeService::fetchNotices()); }, "GET", "/api/notices",
         "page=1&limit=10", 200, "{\"notices\":[],\"total_pages\":1}", "", Contract::fixed("Falha ao carregar notícias")},
        {"fetchArchivedNotices", [] { return discard(NoticeService::fetchArchivedNotices(2, QString())); }, "GET",
         "/api/notices/archived", "page=2&limit=10", 200, "[]", "",
         Contract::fixed("Falha ao carregar notícias arquivadas")},
        {"fetchPinnedNotices", [] { return discard(NoticeService::fetchPinnedNotices()); }, "GET",
         "/api/notices/pinned", "", 200, "[]", "",
         [](Contract::Body body, const Contract::Connection &) {
             // The refusal for pinned notices carries the raw reply body, read as UTF-8, and not a
             // message picked out of it: a body of {} gives a text ending in "fixadas: {}".
             const QString m = QStringLiteral("Falha ao carregar notícias fixadas: ") + QString::fromUtf8(Contract::bodyOf(body));
             return Failure::exactly<PlainException>(m).withTextForm(QStringLiteral("Exception: ") + m);
         }},
        {"fetchNoticeTags", [] { return discard(NoticeService::fetchNoticeTags()); }, "GET", "/api/notices/tags", "",
         200, "[{\"tag\":\"RH\"}]", "", Contract::fixed("Falha ao carregar as tags")},
        {"fetchNoticeById", [] { return discard(NoticeService::fetchNoticeById(4)); }, "GET", "/api/notices/4", "",
         200, "{\"id\":4,\"title\":\"x\"}", "", refusalInside({}),
         Contract::guarded(QStringLiteral("Erro de conexão ao buscar notícia: "))},
        {"createNotice", [] { return discard(NoticeService::createNotice(draft(), 7)); }, "POST", "/api/notices", "",
         201, "{\"id\":5,\"title\":\"Reunião\"}", createBody(), Contract::fixed("Falha ao criar notícia")},
        {"updateNotice", [] { return discard(NoticeService::updateNotice(5, draft(), 3)); }, "PUT", "/api/notices/5",
         "", 200, "{\"id\":5,\"title\":\"Reunião\"}", QByteArray(createBody()).replace("\"author_id\":7", "\"last_modified_by_id\":3"),
         Contract::fixed("Falha ao atualizar notícia")},
        {"pinNotice", [] { return NoticeService::pinNotice(5, true); }, "POST", "/api/notices/5/pin", "", 200,
         "{\"message\":\"ok\"}", "{\"is_pinned\":true}",
         [](Contract::Body body, const Contract::Connection &connection) {
             // The refusal arises inside the guarded call, so the pin prefix is put on it too. The
             // inner function gets unguarded() so that the prefix is added once, by the outer
             // connection(...), and not twice.
             return connection(Contract::plainMessageOr(QStringLiteral("Falha ao fixar a notícia."))(body, Contract::unguarded()));
         },
         plainGuard(kPinPrefix)},
        {"archiveNotice", [] { return NoticeService::archiveNotice(5); }, "POST", "/api/notices/5/archive", "", 200,
         "{\"message\":\"ok\"}", "", Contract::fixed("Falha ao arquivar notícia")},
        {"unarchiveNotice", [] { return NoticeService::unarchiveNotice(5); }, "POST", "/api/notices/5/unarchive", "",
         200, "{\"message\":\"ok\"}", "", Contract::fixed("Falha ao desarquivar notícia")},
        {"deleteNotice", [] { return NoticeService::deleteNotice(5); }, "DELETE", "/api/notices/5", "", 200,
         "{\"message\":\"ok\"}", "", Contract::fixed("Falha ao deletar notícia")},
    };
    return ops;
}

} // namespace

// QObject has to be the first base for moc. SignedInClient is a private base and supplies
// `backend` and signInClient().
class NoticesTest : public QObject, SignedInClient {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useClinicClock(); }
    void init()
    {
        QVERIFY(signInClient(kToken));
    }
    void cleanup() { backend.reset(); }

    // --------------------------------------------------------------- record

    void lenientId_data()
    {
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<int>("id");
        QTest::newRow("absent") << QByteArray() << 0;
        QTest::newRow("null") << QByteArray("\"id\":null,") << 0;
        QTest::newRow("text abc") << QByteArray("\"id\":\"abc\",") << 0;
        QTest::newRow("text 12") << QByteArray("\"id\":\"12\",") << 12;
        QTest::newRow("number 12") << QByteArray("\"id\":12,") << 12;
        QTest::newRow("text with blanks") << QByteArray("\"id\":\" 7 \",") << 7;
        QTest::newRow("signed text") << QByteArray("\"id\":\"-3\",") << -3;
        // A fraction is not cut down to 12: what is no whole number counts as no id and gives 0.
        QTest::newRow("fraction") << QByteArray("\"id\":12.5,") << 0;
        QTest::newRow("truth value") << QByteArray("\"id\":true,") << 0;
        // 99999999999 lies above 2147483647, the largest 32-bit int; it gives 0 instead of a
        // wrapped number.
        QTest::newRow("beyond an integer") << QByteArray("\"id\":99999999999,") << 0;
    }
    void lenientId()
    {
        QFETCH(QByteArray, member);
        QFETCH(int, id);
        QCOMPARE(read("{" + member + "\"title\":\"x\"}").id, id);
    }

    void defaultsAndDates()
    {
        const Notice bare = read("{}");
        QCOMPARE(bare, (Notice{0, QString()}));
        QCOMPARE(bare.tag_color, QStringLiteral("#808080"));
        QVERIFY(!bare.is_pinned);
        QCOMPARE(read("{\"title\":null,\"tag\":null,\"tag_color\":null,\"content\":null,\"is_pinned\":null}"), bare);

        const Notice full = read("{\"id\":3,\"title\":\"Aviso\",\"tag\":\"RH\",\"tag_color\":\"#28a745\",\"created_at\":\"2025-03-05T17:30:00Z\","
            "            \"author_name\":\"Fernanda\",\"updated_at\":\"2025-03-06 10:00:00\",\"last_modified_by_name\":\"Juliana\",\"content\":\"texto\","
            "            \"image_url\":\"/uploads/noticias/a.png\",\"pdf_url\":null,\"is_pinned\":true}");
        QCOMPARE(full.tag_color, QStringLiteral("#28a745"));
        QCOMPARE(full.created_at->toUTC(), QDateTime(QDate(2025, 3, 5), QTime(17, 30), Qt::UTC));
        // Without a zone designator: local time.
        QCOMPARE(*full.updated_at, QDateTime(QDate(2025, 3, 6), QTime(10, 0)));
        QCOMPARE(full.image_url, std::optional<QString>(QStringLiteral("/uploads/noticias/a.png")));
        QCOMPARE(full.pdf_url, std::nullopt);
        QVERIFY(full.is_pinned);

        // Dates only from ISO texts; the author's name from any value.
        const Notice odd = read("{\"created_at\":1741195800,\"updated_at\":\"ontem\",\"author_name\":42}");
        // 1741195800 is 2025-03-05 17:30 UTC in Unix seconds, yet a number is not taken as a date.
        // Both dates stay empty, and the rest of the notice is still read.
        QCOMPARE(odd.created_at, std::nullopt);
        QCOMPARE(odd.updated_at, std::nullopt);
        QCOMPARE(odd.author_name, std::optional<QString>(QStringLiteral("42")));
    }

    void wrongKindFails_data()
    {
        QTest::addColumn<QByteArray>("json");
        // Reading is strict for these keys, unlike id and author_name: a number in
        // last_modified_by_name fails, whereas author_name turns 42 into "42".
        for (const char *key : {"title", "tag", "tag_color", "content", "last_modified_by_name", "image_url", "pdf_url"})
            QTest::addRow("%s a number", key) << (QByteArray("{\"") + key + "\":5}");
        QTest::newRow("is_pinned a text") << QByteArray("{\"is_pinned\":\"true\"}");
        QTest::newRow("not an object") << QByteArray("[]");
    }
    void wrongKindFails()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(DecodingError, read(json));
    }

    void toJsonKeysInOrder()
    {
        // The text id "9" is written back as the number 9 and the absent pdf_url as null, while
        // is_pinned, created_at and author_name are read but not written.
        const Notice n = read("{\"id\":\"9\",\"title\":\"T\",\"tag\":\"RH\",\"tag_color\":\"#FFC107\",\"content\":\"c\","
            "            \"image_url\":\"uploads/noticias/x.png\",\"is_pinned\":true,\"created_at\":\"2025-03-05T17:30:00Z\",\"author_name\":\"A\"}");
        QCOMPARE(encodeJson(n.toJson()),
                 QByteArray("{\"id\":9,\"title\":\"T\",\"tag\":\"RH\",\"tag_color\":\"#FFC107\",\"content\":\"c\",\"image_url\":\"uploads/noticias/x.png\",\"pdf_url\":null}"));
    }

    // ---------------------------------------------------------------- client

    void contract_data() { Contract::addRows(operations(), {404, 500}); }
    void contract() { Contract::run(operations(), *backend, kToken); }

    void query_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QByteArray>("query");
        QTest::newRow("nothing") << QString() << QString() << QByteArray("page=1&limit=10");
        QTest::newRow("empty texts") << QString("") << QString("") << QByteArray("page=1&limit=10");
        QTest::newRow("search and tag") << "ata final" << "RH" << QByteArray("page=1&limit=10&search=ata+final&tag=RH");
        // A plus stands for a blank in a query, so a real one has to go out as %2B, or "a+b" would
        // be read as "a b".
        QTest::newRow("a plus") << "a+b" << QString() << QByteArray("page=1&limit=10&search=a%2Bb");
        QTest::newRow("blanks are sent") << "   " << QString() << QByteArray("page=1&limit=10&search=+++");
        QTest::newRow("accents") << "ação" << QString() << QByteArray("page=1&limit=10&search=a%C3%A7%C3%A3o");
        // Left unescaped, the ampersand would start a new parameter and cut the tag "P&D" down to
        // "P".
        QTest::newRow("ampersand and equals") << "a&b=c" << "P&D" << QByteArray("page=1&limit=10&search=a%26b%3Dc&tag=P%26D");
    }
    void query()
    {
        QFETCH(QString, search);
        QFETCH(QString, tag);
        QFETCH(QByteArray, query);
        backend->on("GET", "/api/notices", FakeReply::json(200, "{\"notices\":[],\"total_pages\":1}"));
        // Turns a null QString into no argument but passes an empty one on as a value; the first
        // two rows expect the parameters to be left out either way.
        const auto opt = [](const QString &s) { return s.isNull() ? std::nullopt : std::optional<QString>(s); };
        awaitTask(NoticeService::fetchNotices(1, 10, opt(search), opt(tag)));
        QCOMPARE(backend->lastRequest().query.toString(QUrl::FullyEncoded).toUtf8(), query);
    }

    void pagesAndTheirShape()
    {
        backend->on("GET", "/api/notices", FakeReply::json(200, "{\"notices\":[{\"id\":1,\"title\":\"A\"},{\"id\":\"2\",\"title\":\"B\"}],\"total_pages\":\"3\"}"));
        const NoticePage page = awaitTask(NoticeService::fetchNotices(2, 7, std::nullopt, QStringLiteral("RH")));
        QCOMPARE(page.notices.size(), 2);
        QCOMPARE(page.notices[1].id, 2);
        QVERIFY(page.total_pages == Json("3"));   // passed on unchanged
        QCOMPARE(backend->lastRequest().query.toString(), QStringLiteral("page=2&limit=7&tag=RH"));

        const QString unexpected = QStringLiteral("Formato de resposta inesperado da API de notícias.");
        // The first body lacks total_pages, the second lacks notices and the third is no object.
        // All arrive with status 200, and the exception carries no status, since the shape is at
        // fault.
        for (const QByteArray &body : {QByteArray("{\"notices\":[]}"), QByteArray("{\"total_pages\":1}"), QByteArray("[]")}) {
            backend->on("GET", "/api/notices", FakeReply::json(200, body));
            const ApiException e = awaitFailure<ApiException>(NoticeService::fetchNotices());
            QCOMPARE(e.message(), unexpected);
            QCOMPARE(e.statusCode(), std::nullopt);
        }
        // One notice of the wrong shape fails the page.
        backend->on("GET", "/api/notices", FakeReply::json(200, "{\"notices\":[{\"id\":1,\"title\":5}],\"total_pages\":1}"));
        awaitFailure<DecodingError>(NoticeService::fetchNotices());
    }

    void archivedInBothShapes()
    {
        // The archive may come as a bare list or as an object with notices, and both give the same
        // result. fetchNotices() is stricter and refuses a bare list.
        for (const QByteArray &body : {QByteArray("[{\"id\":1,\"title\":\"A\"}]"), QByteArray("{\"notices\":[{\"id\":1,\"title\":\"A\"}],\"total_pages\":1}")}) {
            backend->on("GET", "/api/notices/archived", FakeReply::json(200, body));
            const QList<Notice> list = awaitTask(NoticeService::fetchArchivedNotices(1, QStringLiteral("ata final")));
            QCOMPARE(list.size(), 1);
            QCOMPARE(backend->lastRequest().query.toString(QUrl::FullyEncoded), QStringLiteral("page=1&limit=10&search=ata+final"));
        }
    }

    void tagsAreTextMaps()
    {
        backend->on("GET", "/api/notices/tags", FakeReply::json(200, "[{\"tag\":\"RH\",\"cor\":\"#6F42C1\"},{\"tag\":\"Eventos\"}]"));
        const auto tags = awaitTask(NoticeService::fetchNoticeTags());
        QCOMPARE(tags.size(), 2);
        QCOMPARE(tags[0].value(QStringLiteral("tag")), QStringLiteral("RH"));
        // One value that is not a text fails the whole list, even though the first entry is fine;
        // an extra text such as cor above is accepted.
        backend->on("GET", "/api/notices/tags", FakeReply::json(200, "[{\"tag\":\"RH\"},{\"tag\":\"Eventos\",\"total\":3}]"));
        awaitFailure<DecodingError>(NoticeService::fetchNoticeTags());
    }

    void wrappedTexts()
    {
        // The reply's own message is dropped here in favour of a fixed phrase, and the status
        // survives only inside the text: statusCode() is empty.
        backend->on("GET", "/api/notices/9", FakeReply::json(404, "{\"message\":\"Notícia não encontrada.\"}"));
        const ApiException missing = awaitFailure<ApiException>(NoticeService::fetchNoticeById(9));
        QCOMPARE(missing.message(),
                 QStringLiteral("Erro de conexão ao buscar notícia: Erro 404: Falha ao carregar a notícia."));
        QCOMPARE(missing.statusCode(), std::nullopt);

        // Pinning does use the reply's message. "Exception: " appears twice because the inner
        // exception's text form becomes part of the outer message.
        backend->on("POST", "/api/notices/9/pin", FakeReply::json(403, "{\"message\":\"Acesso negado.\"}"));
        const PlainException refused = awaitFailure<PlainException>(NoticeService::pinNotice(9, false));
        QCOMPARE(refused.toString(), QStringLiteral("Exception: Erro de conexão ao fixar notícia: Exception: Acesso negado."));
        QCOMPARE(backend->lastRequest().body, QByteArray("{\"is_pinned\":false}"));
    }

    void deleteAcceptsNoContent()
    {
        // This 204 has no body and no content type, so success must not depend on parsing a reply.
        backend->on("DELETE", "/api/notices/5", FakeReply::raw(204, {}, {}));
        awaitTask(NoticeService::deleteNotice(5));
        backend->on("DELETE", "/api/notices/5", FakeReply::json(404, "{\"message\":\"Notícia não encontrada.\"}"));
        const ApiException e = awaitFailure<ApiException>(NoticeService::deleteNotice(5));
        QCOMPARE(e.toString(), QStringLiteral("Erro 404: Falha ao deletar notícia"));
    }

    // Replies are read by their declared character set; the pinned notices
    // and the notice by id always as UTF-8.
    void charsets_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("latin1Bytes");
        QTest::newRow("declared ISO-8859-1") << "/api/notices" << QByteArray("application/json; charset=ISO-8859-1") << true;
        QTest::newRow("JSON without charset") << "/api/notices" << QByteArray("application/json") << false;
        // Without a charset, text/plain is read as ISO-8859-1, whereas the JSON row above is read
        // as UTF-8.
        QTest::newRow("text/plain without charset") << "/api/notices" << QByteArray("text/plain") << true;
        // Header and bytes disagree: were the header followed, ã, sent as C3 A3, would come out as
        // two characters.
        QTest::newRow("pinned, wrong declared charset") << "/api/notices/pinned"
                                                        << QByteArray("application/json; charset=ISO-8859-1") << false;
        QTest::newRow("by id, wrong declared charset") << "/api/notices/1"
                                                       << QByteArray("text/plain; charset=windows-1252") << false;
    }
    void charsets()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, contentType);
        QFETCH(bool, latin1Bytes);
        // The accented letters make a wrong choice visible: ã is E3 in ISO-8859-1 but C3 A3 in
        // UTF-8. ISO-8859-1 has every character of this text, so toLatin1() loses nothing.
        const QString notice = QStringLiteral("{\"id\":1,\"title\":\"Reunião às 10h\"}");
        QString json = notice;
        if (path == QLatin1String("/api/notices"))
            json = QStringLiteral("{\"notices\":[%1],\"total_pages\":1}").arg(notice);
        else if (path.endsWith(QLatin1String("pinned")))
            json = QLatin1Char('[') + notice + QLatin1Char(']');
        backend->on("GET", path, FakeReply::raw(200, latin1Bytes ? json.toLatin1() : json.toUtf8(), contentType));
        // value(0) below gives a default notice when a list is empty, so such a result fails the
        // title check instead of reading past the end.
        Notice n;
        if (path == QLatin1String("/api/notices"))
            n = awaitTask(NoticeService::fetchNotices()).notices.value(0);
        else if (path.endsWith(QLatin1String("pinned")))
            n = awaitTask(NoticeService::fetchPinnedNotices()).value(0);
        else
            n = awaitTask(NoticeService::fetchNoticeById(1));
        QCOMPARE(n.title, QStringLiteral("Reunião às 10h"));
    }
};

QTEST_GUILESS_MAIN(NoticesTest)
#include "test_notices.moc"
