// The plan record's tolerant readers and the plan and price-table client.

#include "support/await_task.h"
#include "support/client_contract.h"
#include "support/fake_backend.h"
#include "support/signed_in.h"

#include "models/plans/convenio.h"
#include "services/api_exception.h"
#include "services/convenio_service.h"
#include "utils/api_constants.h"

#include <QTest>

namespace {

// init() signs in with this value and contract() hands the same one to Contract::run, so both
// sides must keep using the constant.
const QString kToken = QStringLiteral("tok-convenios");

// The members are spliced in as raw JSON text right after the name, so they must be empty or begin
// with a comma: `,"phone":1` gives `{"id":"unimed","name":"Unimed","phone":1}`. Text without the
// comma would fail in Json::parse, before the reader under test is reached.
Convenio plan(const QByteArray &members)
{
    return Convenio::fromJson(Json::parse(R"({"id":"unimed","name":"Unimed")" + members.toStdString() + "}"));
}

ConvenioService service() { return ConvenioService(ApiConstants::baseUrl()); }

// The id 4 shows up in the path of the update, not in its body, and kRowBody repeats the other
// members. A value changed here has to be changed there as well.
ProcedimentoDesconto sampleRow()
{
    ProcedimentoDesconto row;
    row.id = 4;
    row.codigo = QStringLiteral("10");
    row.procedimentoNome = QStringLiteral("Audiometria");
    row.origemTabela = QStringLiteral("UNIMED");
    row.plano = QStringLiteral("Particular");
    row.precoAvistaPix = 150.5;
    row.precoCartao = 160;
    row.condicoesPagamento = QStringLiteral("Pix");
    return row;   // no vigência: the call's date is sent
}

// Kept without braces so that two calls can share it: the create entry only wraps it in braces,
// the update entry first appends changed_by_user_id. Its date is kDay, since sampleRow() brings
// none of its own, and the whole number 160 is expected as 160.0.
const QByteArray kRowBody = R"("codigo":"10","procedimento_nome":"Audiometria","origem_tabela":"UNIMED",)"
                            R"("plano":"Particular","preco_avista_pix":150.5,"preco_cartao":160.0,)"
                            R"("condicoes_pagamento":"Pix","data_vigencia":"2025-03-01")";

// A fixed day passed to each call that takes a date, so the expected bodies do not depend on when
// the tests run. It is written as 2025-03-01.
const QDate kDay(2025, 3, 1);

} // namespace

class ConvenioServiceTest : public QObject, SignedInClient {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init() and cleanup() around every test function and every data row, so replies
    // registered and requests recorded by one row do not reach the next.
    void init() { QVERIFY(signInClient(kToken)); }
    void cleanup() { backend.reset(); }

    void colours_data()
    {
        QTest::addColumn<QByteArray>("color");   // the member's JSON; empty: absent
        QTest::addColumn<QRgb>("argb");
        // Six digits carry no alpha, so the expected value gets FF in front: 1A2B3C becomes
        // 0xFF1A2B3C. Values that cannot be read as hexadecimal all end in the same fallback,
        // 0xFFBBDEFB.
        QTest::newRow("hash and six digits") << QByteArray("\"#1A2B3C\"") << QRgb(0xFF1A2B3C);
        QTest::newRow("six digits, small letters") << QByteArray("\"1a2b3c\"") << QRgb(0xFF1A2B3C);
        QTest::newRow("every hash removed") << QByteArray("\"#1A#2B3C\"") << QRgb(0xFF1A2B3C);
        QTest::newRow("eight digits: alpha first") << QByteArray("\"#801A2B3C\"") << QRgb(0x801A2B3C);
        // Three digits are not doubled as in CSS. They are read as the plain number 0xABC, which
        // leaves the alpha byte at 00.
        QTest::newRow("three digits: transparent") << QByteArray("\"#ABC\"") << QRgb(0x00000ABC);
        QTest::newRow("empty") << QByteArray("\"\"") << QRgb(0xFFBBDEFB);
        QTest::newRow("absent") << QByteArray() << QRgb(0xFFBBDEFB);
        QTest::newRow("null") << QByteArray("null") << QRgb(0xFFBBDEFB);
        QTest::newRow("not hexadecimal") << QByteArray("\"#GG0000\"") << QRgb(0xFFBBDEFB);
        // Number parsers commonly accept a leading sign, so this row holds the reader to digits
        // alone.
        QTest::newRow("a sign is no digit") << QByteArray("\"-1\"") << QRgb(0xFFBBDEFB);
    }
    void colours()
    {
        QFETCH(QByteArray, color);
        QFETCH(QRgb, argb);
        // Only a QByteArray of no length leaves the member out. The row "empty" holds two quote
        // characters, so it does send an avatar_color, an empty text. rgba() is compared because
        // rgb() would report an opaque alpha and hide the difference in the eight and three digit
        // rows.
        QCOMPARE(plan(color.isEmpty() ? QByteArray() : ",\"avatar_color\":" + color).avatarColor.rgba(), argb);
    }

    void contacts_data()
    {
        QTest::addColumn<QByteArray>("phone");   // the member's JSON; empty: absent
        QTest::addColumn<QStringList>("phones");
        QTest::newRow("number") << QByteArray("34567890") << QStringList{"34567890"};
        QTest::newRow("text") << QByteArray(R"("(21) 3003-5500")") << QStringList{"(21) 3003-5500"};
        // Json(text).dump() makes one JSON string out of the text and escapes its inner quotes.
        // The member is therefore a string that itself looks like a list, not a list.
        QTest::newRow("bracketed texts, blanks around")
            << QByteArray::fromStdString(Json(R"( ["(21) 1111-2222", "0800 1"] )").dump())
            << QStringList{"(21) 1111-2222", "0800 1"};
        // A bracketed text is split only when it parses as a list of texts. With numbers inside,
        // the original text is kept as the single entry, blanks included, so nothing the user
        // stored is lost.
        QTest::newRow("bracketed numbers: the whole text, untrimmed")
            << QByteArray(R"(" [1, 2] ")") << QStringList{" [1, 2] "};
        QTest::newRow("brackets that are not JSON") << QByteArray(R"("[ramal 2]")") << QStringList{"[ramal 2]"};
        QTest::newRow("bracketed object") << QByteArray(R"("[{}]")") << QStringList{"[{}]"};
        // An empty text is still a text and gives a list of one entry, unlike null or an absent
        // member, which give a list of none.
        QTest::newRow("empty text: one empty entry") << QByteArray(R"("")") << QStringList{""};
        QTest::newRow("list of texts") << QByteArray(R"(["a", "b"])") << QStringList{"a", "b"};
        QTest::newRow("true") << QByteArray("true") << QStringList{};
        QTest::newRow("object") << QByteArray(R"({"a":"b"})") << QStringList{};
        QTest::newRow("null") << QByteArray("null") << QStringList{};
        QTest::newRow("absent") << QByteArray() << QStringList{};
    }
    void contacts()
    {
        QFETCH(QByteArray, phone);
        QFETCH(QStringList, phones);
        const Convenio c = plan(phone.isEmpty() ? QByteArray() : ",\"phone\":" + phone);
        QCOMPARE(c.phones, phones);
        // The phone member must fill the phones alone; the e-mails have a member of their own.
        QVERIFY(c.emails.isEmpty());
    }

    void theRestOfThePlan()
    {
        const Convenio bare = plan({});
        QCOMPARE(bare.avatarUrl, QString());
        QCOMPARE(bare.footnote, std::nullopt);
        QCOMPARE(bare.status, std::nullopt);
        // A plan with nothing but id and name must equal one built from those two, so the reader's
        // fallbacks and the struct's own defaults have to agree in whatever the comparison covers.
        QCOMPARE(bare, (Convenio{u"unimed"_qs, u"Unimed"_qs}));

        const Convenio full = plan(R"(,"email":["a@b.c"],"website":"www.x.example","avatar_url":"uploads/a.png",)"
                                   R"("footnote":"Nota","status":"suspenso","coverage":[1],"initial_color":"white")");
        QCOMPARE(full.emails, QStringList{"a@b.c"});
        // The website arrives here as a single text and the e-mail as a list, and both end as
        // lists. The coverage and initial_color members are there to show that they do not make
        // the reading fail.
        QCOMPARE(full.websites, QStringList{"www.x.example"});
        QCOMPARE(full.avatarUrl, u"uploads/a.png"_qs);
        QCOMPARE(full.footnote, u"Nota"_qs);
        QCOMPARE(full.status, u"suspenso"_qs);

        QCOMPARE(bare.initial(), u"U"_qs);
        // The initial is upper-cased beyond ASCII, ó to Ó, and an empty name gives a question mark
        // instead of an empty text.
        QCOMPARE((Convenio{u"x"_qs, u"ótima"_qs}).initial(), u"Ó"_qs);
        QCOMPARE((Convenio{u"x"_qs, QString()}).initial(), u"?"_qs);

        // A mistyped member fails the plan, and a contact list with a number.
        for (const QByteArray &bad : {QByteArray(R"(,"phone":["a", 1])"), QByteArray(R"(,"avatar_color":7)"),
                                      QByteArray(R"(,"avatar_url":false)"), QByteArray(R"(,"status":1)")}) {
            // Tolerance has a limit: a phone of true counts as no phones, but a real list with a
            // number in it throws, as does a number where the colour is expected.
            QVERIFY_THROWS_EXCEPTION(DecodingError, plan(bad));
        }
        QVERIFY_THROWS_EXCEPTION(DecodingError, Convenio::fromJson(Json::parse(R"({"id":1,"name":"A"})")));
    }

    // Every call against the shared contract.
    void contract_data() { Contract::addRows(operations(), {400, 404, 500}); }
    // Called once for each row that contract_data() made, and operations() is built anew each
    // time. Both must use the same list, or a row would name a call that is not found in it.
    void contract() { Contract::run(operations(), *backend, kToken); }

    void anUpdateWithoutIdSendsNothing()
    {
        ProcedimentoDesconto row = sampleRow();
        // sampleRow() carries id 4, so it has to be cleared to reach the check that comes before
        // any request. That is why the failure has no status code.
        row.id.reset();
        const ApiException e = awaitFailure<ApiException>(service().updateProcedimentoDesconto(row, 7, kDay));
        QCOMPARE(e.message(), u"ID do procedimento não pode ser nulo para atualização."_qs);
        QCOMPARE(e.statusCode(), std::nullopt);
        QVERIFY(backend->requests().isEmpty());
    }

    void priceRowsAreReadInOrderAndOneBadRowFailsThemAll()
    {
        // The first row gives the price as text, "150.5", and must still come out as the number
        // 150.5. The second has no id, which reads as nullopt and not as 0.
        backend->on("GET", "/api/procedimentos-desconto",
                    FakeReply::json(200, R"([{"id":2,"codigo":"9","preco_cartao":"150.5"},{"codigo":"10"}])"));
        const QList<ProcedimentoDesconto> rows = awaitTask(service().fetchProcedimentosDesconto());
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).codigo, u"9"_qs);
        QCOMPARE(rows.at(0).precoCartao, 150.5);
        QCOMPARE(rows.at(1).id, std::nullopt);

        // Registering the same method and path again changes the reply for the next fetch. The
        // first row is good and the second has a number for codigo, so no partial list may come
        // back.
        backend->on("GET", "/api/procedimentos-desconto", FakeReply::json(200, R"([{"codigo":"9"},{"codigo":10}])"));
        const ApiException e = awaitFailure<ApiException>(service().fetchProcedimentosDesconto());
        // Only the beginning is compared, since the rest is the decoder's own wording. The status
        // code stays empty although the backend answered 200, because it is the content that
        // failed.
        QVERIFY2(e.message().startsWith(u"Erro de conexão ao buscar preços: resposta inválida do servidor: "_qs),
                 qPrintable(e.message()));
        QCOMPARE(e.statusCode(), std::nullopt);
    }

    // The reply of a history is read as objects in their order.
    void historyEntries()
    {
        backend->on("GET", "/api/procedimentos-desconto/4/history",
                    FakeReply::json(200, R"([{"id":2,"change_type":"manual"},{"id":1,"change_type":"fixed"}])"));
        const QList<Json> entries = awaitTask(service().fetchProcedimentoPriceHistory(4));
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(0).at("change_type").get<std::string>(), "manual");
        // A list whose entry is a number and not an object must fail the call.
        backend->on("GET", "/api/procedimentos-desconto/4/history", FakeReply::json(200, R"([1])"));
        awaitFailure<ApiException>(service().fetchProcedimentoPriceHistory(4));
    }

private:
    // Each entry holds the name, the call, the HTTP method and path, the success status with its
    // reply, the request body expected, and the messages expected for a refusal and for a
    // connection failure. deleteConvenio gives no connection message and so takes the default of
    // Operation.
    static QList<Contract::Operation> operations()
    {
        using Contract::discard;
        using Contract::guarded;
        using Contract::messageOr;
        const Contract::Connection connection = guarded(u"Erro de conexão: "_qs);
        // Captured by value in the lambdas below, which run after this function has returned; a
        // reference to this local would dangle.
        Json plan = Json::object();
        plan["name"] = "Plano Ouro";
        plan["phone"] = Json::array({"123"});
        return {
            {"fetchConvenios", [] { return discard(service().fetchConvenios()); }, "GET", u"/api/convenios"_qs, {}, 200,
             "[]", "", Contract::wrappedFixed(u"Erro de conexão: "_qs, u"Falha ao carregar convênios."_qs), connection},
            {"createConvenio", [plan] { return discard(service().createConvenio(plan)); }, "POST", u"/api/convenios"_qs,
             {}, 201, R"({"id":"plano-ouro","name":"Plano Ouro"})", R"({"name":"Plano Ouro","phone":["123"]})",
             messageOr(u"Falha ao criar convênio."_qs), connection},
            // The slug is one path segment, "/" included.
            {"updateConvenio", [plan] { return discard(service().updateConvenio(u"plano/ouro"_qs, plan)); }, "PUT",
             u"/api/convenios/plano%2Fouro"_qs, {}, 200, R"({"id":"plano/ouro","name":"Plano Ouro"})",
             R"({"name":"Plano Ouro","phone":["123"]})", messageOr(u"Falha ao atualizar convênio."_qs), connection},
            {"deleteConvenio", [] { return service().deleteConvenio(u"plano ouro/2"_qs); }, "DELETE",
             u"/api/convenios/plano%20ouro%2F2"_qs, {}, 200, "{}", "", messageOr(u"Falha ao excluir convênio."_qs)},
            {"fetchProcedimentosDesconto", [] { return discard(service().fetchProcedimentosDesconto()); }, "GET",
             u"/api/procedimentos-desconto"_qs, {}, 200, "[]", "",
             Contract::fixed(u"Falha ao carregar procedimentos de desconto."_qs),
             guarded(u"Erro de conexão ao buscar preços: "_qs)},
            {"createProcedimentoDesconto", [] { return discard(service().createProcedimentoDesconto(sampleRow(), kDay)); },
             "POST", u"/api/procedimentos-desconto"_qs, {}, 201, R"({"id":9})", "{" + kRowBody + "}",
             messageOr(u"Falha ao criar procedimento."_qs), connection},
            {"updateProcedimentoDesconto",
             [] { return discard(service().updateProcedimentoDesconto(sampleRow(), 7, kDay)); }, "PUT",
             u"/api/procedimentos-desconto/4"_qs, {}, 200, R"({"id":4})", "{" + kRowBody + R"(,"changed_by_user_id":7})",
             messageOr(u"Falha ao atualizar procedimento."_qs), connection},
            {"createMultipleProcedimentosDesconto",
             [] {
                 Json a = Json::object();
                 a["codigo"] = "";
                 a["procedimento_nome"] = "A";
                 // The date of the call wins over the row's own: this value goes out as
                 // 2025-03-01, without a time. The empty codigo is sent as it is, and the same row
                 // given twice is sent twice, since duplicates are not merged.
                 a["data_vigencia"] = "2024-12-31T23:59:00.000";
                 return discard(service().createMultipleProcedimentosDesconto({a, a}, kDay));
             },
             "POST", u"/api/procedimentos-desconto/batch-create"_qs, {}, 201, R"([{"id":1}])",
             R"({"procedimentos":[{"codigo":"","procedimento_nome":"A","data_vigencia":"2025-03-01"},)"
             R"({"codigo":"","procedimento_nome":"A","data_vigencia":"2025-03-01"}]})",
             messageOr(u"Falha ao criar procedimentos."_qs), connection},
            {"deleteProcedimentoDesconto", [] { return service().deleteProcedimentoDesconto(4); }, "DELETE",
             u"/api/procedimentos-desconto/4"_qs, {}, 200, "{}", "", messageOr(u"Falha ao excluir procedimento."_qs),
             connection},
            // 10 goes as 10.0; the ids in the given order.
            {"batchUpdatePrices", [] { return service().batchUpdatePrices(7, kDay, {5, 2, 9}, u"percentage"_qs, 10); },
             "POST", u"/api/procedimentos-desconto/batch-update"_qs, {}, 200, "{}",
             R"({"ids":[5,2,9],"update_type":"percentage","value":10.0,"changed_by_user_id":7,"data_vigencia":"2025-03-01"})",
             messageOr(u"Falha ao reajustar preços."_qs), connection},
            {"fetchProcedimentoPriceHistory", [] { return discard(service().fetchProcedimentoPriceHistory(4)); }, "GET",
             u"/api/procedimentos-desconto/4/history"_qs, {}, 200, "[]", "",
             messageOr(u"Falha ao buscar histórico de preços."_qs), connection},
            {"revertPriceChange", [] { return service().revertPriceChange(12, 7); }, "POST",
             u"/api/procedimentos-desconto/history/12/revert"_qs, {}, 200, "{}", R"({"user_id":7})",
             messageOr(u"Falha ao reverter alteração."_qs), guarded(u"Erro de conexão ao reverter alteração: "_qs)},
        };
    }
};

// No widget is used here, so a core application without a GUI is enough. The .moc include below is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(ConvenioServiceTest)
#include "test_convenio_service.moc"
