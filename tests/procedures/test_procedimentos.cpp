// The price row, the general procedure and its detail item as records, the
// money format of the price table, and the procedures client.

#include "support/await_task.h"
#include "support/client_contract.h"
#include "support/fake_backend.h"
#include "support/signed_in.h"

#include "models/procedures/procedimentos.h"
#include "services/api_exception.h"
#include "services/procedures/procedimento_service.h"
#include "utils/api_constants.h"
#include "utils/currency.h"

#include <QTest>
#include <QTimeZone>

// Json values are compared with ==; QCOMPARE does not take them.
#define QCOMPARE_JSON(actual, expected)                                                                        \
    QVERIFY2((actual) == (expected),                                                                           \
             qPrintable(QString::fromStdString((actual).dump()) + QStringLiteral(" != ")                        \
                        + QString::fromStdString((expected).dump())))

namespace {

// Given to signInClient() before each test and to the contract run, so both sides must use this
// same value.
const QString kToken = QStringLiteral("tok-procedimentos");

// Takes the members without the braces, so a test writes only what it is about. Empty input gives
// "{}", a row in which every member is absent.
ProcedimentoDesconto row(const QByteArray &members)
{
    return ProcedimentoDesconto::fromJson(Json::parse("{" + members.toStdString() + "}"));
}

// Inserts the details text unchanged, so it must be valid JSON in itself: a bare object or,
// through quoted(), a string that contains one.
Procedimento procedure(const QByteArray &details)
{
    return Procedimento::fromJson(Json::parse(R"({"id":3,"title":"Audiometria","details":)" + details.toStdString() + "}"));
}

// Builds a new client for each call, so the base URL is read at the time of the call and not at
// program start. In operations() this temporary is gone once the lambda has returned its task.
ProcedimentoService service() { return ProcedimentoService(ApiConstants::baseUrl()); }

// The id decides the path ".../3" used in the contract, and the other members must match
// kProcedureBody, in which they are written out as JSON. Change both together.
Procedimento sampleProcedure()
{
    Procedimento p;
    p.id = 3;
    p.category = QStringLiteral("Exames");
    p.title = QStringLiteral("Audiometria");
    p.description = QStringLiteral("Mede a audição.");
    p.details = {{QStringLiteral("Duração"), QStringLiteral("30 min")}, {QStringLiteral("Jejum"), QStringLiteral("Não")}};
    return p;
}

// A JSON text as a JSON string member value.
QByteArray quoted(const char *json) { return QByteArray::fromStdString(Json(json).dump()); }

// Has no braces and no id, so that a test can add them: the creation sends it without an id, the
// update with "id":3 in front. The details travel as a JSON text inside a string, not as an
// object, and the member order counts where the dump is compared as bytes.
const QByteArray kProcedureBody = R"("category":"Exames","title":"Audiometria","description":"Mede a audição.","details":)"
                                  + quoted(R"({"Duração":"30 min","Jejum":"Não"})");

QDateTime utc(int y, int mo, int d, int h, int mi, int s) { return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC); }

} // namespace

// QObject has to be the first base class for moc. The second base supplies the sign-in and the
// fake backend that the network tests use.
class ProcedimentosTest : public QObject, SignedInClient {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each data row, not just once, and cleanup() drops the backend after it, so
    // replies and requests of one row are not seen by the next. A failed check here skips the row.
    void init() { QVERIFY(signInClient(kToken)); }
    void cleanup() { backend.reset(); }

    // A price that cannot be read becomes 0 rather than failing the row. Texts need a decimal
    // point, with blanks around them and an exponent allowed.
    void prices_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<double>("price");
        QTest::newRow("point decimal text") << QByteArray(R"("150.5")") << 150.5;
        QTest::newRow("blanks and an exponent") << QByteArray(R"(" 1.5e2 ")") << 150.0;
        QTest::newRow("comma decimal text") << QByteArray(R"("150,50")") << 0.0;
        // Must give 0 and not 1.234, which a parser that stops at the first unexpected character
        // would return.
        QTest::newRow("thousands separator") << QByteArray(R"("1.234,56")") << 0.0;
        QTest::newRow("inf") << QByteArray(R"("inf")") << 0.0;
        // Too large for a double, so conversion would overflow to infinity; like the "inf" text it
        // has to end as 0.
        QTest::newRow("out of range") << QByteArray(R"("1e999")") << 0.0;
        QTest::newRow("empty text") << QByteArray(R"("")") << 0.0;
        QTest::newRow("null") << QByteArray("null") << 0.0;
        QTest::newRow("integer") << QByteArray("200") << 200.0;
        QTest::newRow("real") << QByteArray("99.9") << 99.9;
        QTest::newRow("truth value") << QByteArray("true") << 0.0;
    }
    void prices()
    {
        QFETCH(QByteArray, value);
        QFETCH(double, price);
        const ProcedimentoDesconto r = row(R"("preco_cartao":)" + value);
        // QCOMPARE allows doubles a small relative difference, which shrinks to nothing at 0: the
        // rows expecting 0.0 accept only zero.
        QCOMPARE(r.precoCartao, price);
        QCOMPARE(r.precoAvistaPix, 0.0);   // absent
    }

    // Covers the three HTTP date forms, ISO dates with and without a time, and texts that give no
    // date. A date alone has no zone and is read as local midnight, the others as UTC.
    void validityDates_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QDateTime>("date");   // invalid: none
        QTest::newRow("RFC 1123") << QByteArray(R"("Sun, 06 Nov 1994 08:49:37 GMT")") << utc(1994, 11, 6, 8, 49, 37);
        // The two-digit year 94 has to come out as 1994.
        QTest::newRow("RFC 850") << QByteArray(R"("Sunday, 06-Nov-94 08:49:37 GMT")") << utc(1994, 11, 6, 8, 49, 37);
        QTest::newRow("asctime") << QByteArray(R"("Sun Nov  6 08:49:37 1994")") << utc(1994, 11, 6, 8, 49, 37);
        QTest::newRow("date alone: local midnight")
            << QByteArray(R"("2025-03-01")") << QDateTime(QDate(2025, 3, 1), QTime(0, 0), Qt::LocalTime);
        QTest::newRow("Z") << QByteArray(R"("2025-03-01T10:00:00Z")") << utc(2025, 3, 1, 10, 0, 0);
        QTest::newRow("garbage") << QByteArray(R"("amanhã")") << QDateTime();
        QTest::newRow("empty") << QByteArray(R"("")") << QDateTime();
        QTest::newRow("null") << QByteArray("null") << QDateTime();
    }
    void validityDates()
    {
        QFETCH(QByteArray, value);
        QFETCH(QDateTime, date);
        const ProcedimentoDesconto r = row(R"("codigo":"9","data_vigencia":)" + value);
        QCOMPARE(r.codigo, u"9"_qs);   // the rest of the row reads either way
        QCOMPARE(r.dataVigencia.has_value(), date.isValid());
        if (date.isValid()) {
            QCOMPARE(*r.dataVigencia, date);
            // QDateTime equality compares moments, so on a machine set to UTC a local and a UTC
            // time would be equal; the time spec is checked separately to tell them apart.
            QCOMPARE(r.dataVigencia->timeSpec(), date.timeSpec());
        }
    }

    // A member of the wrong JSON type fails the whole row, unlike an unreadable price or date
    // text, which is only dropped. Absent members are accepted, down to a row with none at all.
    void aRowOfAnotherShapeFails()
    {
        for (const QByteArray &bad : {QByteArray(R"("codigo":10)"), QByteArray(R"("id":"4")"),
                                      QByteArray(R"("plano":["Particular"])"), QByteArray(R"("data_vigencia":20250301)")})
            QVERIFY_THROWS_EXCEPTION(DecodingError, row(bad));
        const ProcedimentoDesconto empty = row({});
        QCOMPARE(empty.id, std::nullopt);
        QCOMPARE(empty.procedimentoNome, QString());
    }

    // The written form leaves out the id, turns the price text into a number and cuts the date to
    // its day. The dump is compared as bytes, so the order of the members is checked as well.
    void rowWrittenBack()
    {
        // The time 23:30 GMT is chosen on purpose: one hour east of it the local day is already 7
        // November, so the expected "1994-11-06" shows that the day is taken in UTC.
        ProcedimentoDesconto r = row(R"("id":4,"codigo":"10","procedimento_nome":"A","origem_tabela":"UNIMED",)"
                                     R"("plano":"P","preco_avista_pix":"150.5","preco_cartao":10,"condicoes_pagamento":"Pix",)"
                                     R"("data_vigencia":"Sun, 06 Nov 1994 23:30:00 GMT")");
        QCOMPARE(QByteArray::fromStdString(r.toJson().dump()),
                 QByteArray(R"({"codigo":"10","procedimento_nome":"A","origem_tabela":"UNIMED","plano":"P",)"
                            R"("preco_avista_pix":150.5,"preco_cartao":10.0,"condicoes_pagamento":"Pix",)"
                            R"("data_vigencia":"1994-11-06"})"));
        r.dataVigencia.reset();
        // A missing date is written as an explicit null; the member is not left out.
        QVERIFY(r.toJson().at("data_vigencia").is_null());
    }

    // Point between thousands, comma before the cents, and a no-break space (U+00A0) after the
    // symbol, so a comparison with an ordinary space fails.
    void money_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("thousands") << 1234.5 << u"R$\u00a01.234,50"_qs;
        QTest::newRow("zero") << 0.0 << u"R$\u00a00,00"_qs;
        QTest::newRow("millions") << 1000000.0 << u"R$\u00a01.000.000,00"_qs;
        QTest::newRow("rounded to cents") << 49.999 << u"R$\u00a050,00"_qs;
        QTest::newRow("negative: the sign first") << -75.0 << u"-R$\u00a075,00"_qs;
        // The sign has to be decided after rounding: -0.001 rounds to zero cents, and testing the
        // raw amount would print "-R$ 0,00".
        QTest::newRow("negative rounding to zero") << -0.001 << u"R$\u00a00,00"_qs;
    }
    void money()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(Currency::format(amount), text);
    }

    // Details may come as an object or as a text holding one, and both read alike. Null and bare
    // values of another kind give an empty list.
    void procedureDetails_data()
    {
        QTest::addColumn<QByteArray>("details");
        QTest::addColumn<QStringList>("labels");   // "label=value", in order
        QTest::newRow("object") << QByteArray(R"({"Duração":"30 min","Jejum":"Não"})") << QStringList{"Duração=30 min", "Jejum=Não"};
        QTest::newRow("text of an object")
            << quoted(R"({"Duração":"30 min","Jejum":"Não"})") << QStringList{"Duração=30 min", "Jejum=Não"};
        // The labels must not be sorted on the way: they are kept as an ordered list of pairs, and
        // a map ordered by key would put "Alfa" first.
        QTest::newRow("order kept") << QByteArray(R"({"Zeta":"1","Alfa":"2"})") << QStringList{"Zeta=1", "Alfa=2"};
        QTest::newRow("null") << QByteArray("null") << QStringList{};
        QTest::newRow("a number") << QByteArray("5") << QStringList{};
        QTest::newRow("a list") << QByteArray(R"(["a"])") << QStringList{};
    }
    void procedureDetails()
    {
        QFETCH(QByteArray, details);
        QFETCH(QStringList, labels);
        QStringList got;
        for (const auto &[label, value] : procedure(details).details)
            got << label + u'=' + value;
        QCOMPARE(got, labels);
    }

    // A detail value that is not text fails in either form. A text must itself contain an object:
    // "[1]", "texto" and an empty text all fail, whereas a bare list is merely read as no details.
    // Of the other members only the id is required.
    void procedureRefusals()
    {
        for (const QByteArray &bad : {QByteArray(R"({"Duração":30})"), quoted(R"({"Duração":30})"),
                                      QByteArray(R"("[1]")"), QByteArray(R"("texto")"), QByteArray(R"("")")})
            QVERIFY_THROWS_EXCEPTION(DecodingError, procedure(bad));
        QVERIFY_THROWS_EXCEPTION(DecodingError, Procedimento::fromJson(Json::parse(R"({"title":"A"})")));
        const Procedimento bare = Procedimento::fromJson(Json::parse(R"({"id":1})"));
        QCOMPARE(bare.category, QString());
        QVERIFY(bare.details.isEmpty());
    }

    void procedureWrittenBack()
    {
        QCOMPARE(QByteArray::fromStdString(sampleProcedure().toJson().dump()), "{\"id\":3," + kProcedureBody + "}");
        Procedimento none = sampleProcedure();
        none.details.clear();
        // Without details the member is still a string, holding "{}". This form reads back as an
        // empty list, while an empty text would be refused.
        QCOMPARE(none.toJson().at("details").get<std::string>(), "{}");
        QCOMPARE(Procedimento::fromJson(sampleProcedure().toJson()), sampleProcedure());
    }

    // Type and order each come under two names. The item_ form wins when both are present, and a
    // null there counts as absent, so the plain name is used.
    void detailItems_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("title");
        QTest::newRow("item_type and item_order")
            << QByteArray(R"({"id":1,"item_type":"pdf","item_order":2,"title":"Preparo","content":"/a.pdf"})") << "pdf" << 2
            << "Preparo";
        QTest::newRow("type and order") << QByteArray(R"({"id":1,"type":"image","order":0})") << "image" << 0 << "";
        QTest::newRow("item_type first") << QByteArray(R"({"id":1,"item_type":"link","type":"text","order":5})") << "link"
                                         << 5 << "";
        QTest::newRow("a null item_type gives way")
            << QByteArray(R"({"id":1,"item_type":null,"type":"word","item_order":null,"order":1})") << "word" << 1 << "";
    }
    void detailItems()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, type);
        QFETCH(int, order);
        QFETCH(QString, title);
        const DetailItem item = DetailItem::fromJson(Json::parse(json.toStdString()));
        QCOMPARE(item.type, type);
        QCOMPARE(item.order, order);
        QCOMPARE(item.title, title);
    }

    // In turn: no type, no order, no id, a title that is not text, and a type that is not text. An
    // absent title alone is accepted and reads as empty.
    void detailItemRefusals()
    {
        for (const char *bad : {R"({"id":1,"order":0})", R"({"id":1,"type":"text"})", R"({"type":"text","order":0})",
                                R"({"id":1,"type":"text","order":0,"title":5})", R"({"id":1,"item_type":3,"order":0})"})
            QVERIFY_THROWS_EXCEPTION(DecodingError, DetailItem::fromJson(Json::parse(bad)));
    }

    // Every call against the shared contract.
    void contract_data() { Contract::addRows(operations(), {400, 500}); }
    void contract() { Contract::run(operations(), *backend, kToken); }

    // A creation answered 201 with a body that is not JSON fails, like any
    // other failure of the call.
    void aCreationWhoseReplyDoesNotReadFails()
    {
        backend->on("POST", "/api/procedimentos-gerais", FakeReply::raw(201, "criado", "text/plain"));
        const ApiException e = awaitFailure<ApiException>(service().createProcedimento(sampleProcedure()));
        QVERIFY2(e.message().startsWith(u"Erro de conexão: resposta inválida do servidor"_qs), qPrintable(e.message()));
        // The reply did carry a 201, yet the exception has no status: the failure lies in reading
        // the body, not in the answer's code.
        QCOMPARE(e.statusCode(), std::nullopt);
    }

    void itemsAreReadInTheirOrder()
    {
        // The items arrive with orders 1 and 0 and are expected exactly as sent, 9 before 4; the
        // client does not sort them by their order member.
        backend->on("GET", "/api/procedimentos-gerais/3/items",
                    FakeReply::json(200, R"([{"id":9,"item_type":"text","item_order":1},{"id":4,"type":"pdf","order":0}])"));
        const QList<DetailItem> items = awaitTask(service().fetchProcedimentoItems(3));
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(0).id, 9);
        QCOMPARE(items.at(1).type, u"pdf"_qs);
    }

private:
    // One entry for each client call: how to start it, the method and path, the success status and
    // reply, the body it must send, and how its failures are worded. Both contract_data() and
    // contract() build the list afresh, so it must come out the same each time. discard() is put
    // round the calls that yield a value.
    static QList<Contract::Operation> operations()
    {
        using Contract::discard;
        // Passed with the four calls on procedures. The three on items leave it out and use a
        // plain message without the connection prefix.
        const Contract::Connection connection = Contract::guarded(u"Erro de conexão: "_qs);
        const QString base = u"/api/procedimentos-gerais"_qs;
        return {
            {"fetchProcedimentos", [] { return discard(service().fetchProcedimentos()); }, "GET", base, {}, 200, "[]", "",
             Contract::wrappedFixed(u"Erro de conexão: "_qs, u"Falha ao carregar procedimentos."_qs), connection},
            {"createProcedimento", [] { return discard(service().createProcedimento(sampleProcedure())); }, "POST", base,
             {}, 201, R"({"id":8})", "{" + kProcedureBody + "}",
             Contract::wrappedMessageOr(u"Erro de conexão: "_qs, u"Falha ao criar procedimento."_qs), connection},
            {"updateProcedimento", [] { return discard(service().updateProcedimento(sampleProcedure())); }, "PUT",
             base + u"/3"_qs, {}, 200, R"({"id":3})", "{\"id\":3," + kProcedureBody + "}",
             Contract::wrappedMessageOr(u"Erro de conexão: "_qs, u"Falha ao atualizar procedimento."_qs), connection},
            {"deleteProcedimento", [] { return service().deleteProcedimento(3); }, "DELETE", base + u"/3"_qs, {}, 200, "{}",
             "", Contract::messageOr(u"Falha ao excluir procedimento."_qs), connection},
            {"fetchProcedimentoItems", [] { return discard(service().fetchProcedimentoItems(3)); }, "GET",
             base + u"/3/items"_qs, {}, 200, "[]", "", Contract::plain(u"Falha ao carregar itens do procedimento"_qs)},
            {"updateProcedimentoItem",
             [] {
                 // All fields but the content are set to telling values, yet the expected body
                 // holds just title and content: the id goes into the path, and type and order are
                 // not sent. The path is "/items/8", without the procedure's id, unlike the path
                 // that lists the items.
                 DetailItem item;
                 item.id = 8;
                 item.type = QStringLiteral("text");
                 item.title = QStringLiteral("Nota");
                 item.content = QStringLiteral("Trazer pedido");
                 item.order = 2;
                 return service().updateProcedimentoItem(item);
             },
             "PUT", base + u"/items/8"_qs, {}, 200, "{}", R"({"title":"Nota","content":"Trazer pedido"})",
             Contract::plain(u"Falha ao atualizar item do procedimento"_qs)},
            {"deleteProcedimentoItem", [] { return service().deleteProcedimentoItem(8); }, "DELETE",
             base + u"/items/8"_qs, {}, 200, "{}", "", Contract::plain(u"Falha ao excluir item do procedimento"_qs)},
        };
    }
};

// Provides the event loop that the awaited calls run on, without needing a display.
QTEST_GUILESS_MAIN(ProcedimentosTest)

#undef QCOMPARE_JSON
#include "test_procedimentos.moc"
