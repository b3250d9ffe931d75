// The price table's maintenance without widgets: the row editors' saves and
// the bodies they send, the bulk adjustment and the revert on the table's
// state, and the history's entries.

#include "support/network_watch.h"
#include "support/signed_in.h"

#include "controllers/prices/price_history_controller.h"
#include "controllers/prices/price_row_editor_controller.h"
#include "controllers/prices/tabela_precos_desconto_controller.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Runs the price table's controllers against a fake backend, with no window, and checks both the
// requests they send and the signals they emit. A test signs in, registers the replies it needs,
// attaches its signal spies, calls the controller and then waits for the signal, since replies
// arrive through the event loop. Request bodies are read back from the backend's record
// afterwards. The row editor reports a saved row by signal, and the table controller is what
// merges rows, keeps the selection and reloads.
const QString kRows = QStringLiteral("/api/procedimentos-desconto");

// The name filter used later, "audio", matches the middle row alone, so rows 3 and 1 can be
// selected and then hidden together.
const QByteArray kFixture = R"([
  {"id":1,"codigo":"9","procedimento_nome":"Consulta","origem_tabela":"UNIMED","plano":"Estilo",
   "preco_avista_pix":100,"preco_cartao":110,"condicoes_pagamento":"Pix"},
  {"id":2,"codigo":"10","procedimento_nome":"Audiometria","origem_tabela":"Própria","plano":"Particular",
   "preco_avista_pix":80,"preco_cartao":90,"condicoes_pagamento":"Cartão"},
  {"id":3,"codigo":"11","procedimento_nome":"Retorno","origem_tabela":"UNIMED","plano":"Estilo",
   "preco_avista_pix":50,"preco_cartao":55,"condicoes_pagamento":"Pix"}
])";

// The reply differs from the typed form in its name's origin and carries an id, so a test can tell
// the server's row from the one typed.
const QByteArray kSavedRow = R"({"id":40,"codigo":"A1","procedimento_nome":"Nova","origem_tabela":"UNIMED",
  "plano":"Estilo","preco_avista_pix":12.5,"preco_cartao":20,"condicoes_pagamento":"Pix","data_vigencia":"2025-05-02"})";

// The fields are filled by position, from the code to the date. The padded code shows whether
// texts are trimmed, "12,5" whether the comma is read, and the empty date whether today is filled
// in.
PriceRowEditorController::Form form()
{
    return {QStringLiteral(" A1 "), QStringLiteral("Nova"), QStringLiteral("Tabela Livre"), QStringLiteral("Estilo"),
            QStringLiteral("12,5"), QStringLiteral("20"), QStringLiteral("Pix"), std::nullopt};
}

// Takes the latest request whatever its path, so it suits calls that are not followed by a reload.
Json bodyOf(const FakeBackend &backend) { return parseJson(backend.lastRequest().body); }

// The body of the last request to a path ending in `suffix`.
Json bodyTo(const FakeBackend &backend, const QString &suffix)
{
    // A later match overwrites an earlier one, so the last wins. A successful adjustment is
    // followed by a new GET, which would hide the wanted body from bodyOf. Without a match the
    // result is a null Json.
    Json body;
    for (const RecordedRequest &request : backend.requests())
        if (request.path.endsWith(suffix))
            body = parseJson(request.body);
    return body;
}

// Lists the keys in the order the object holds them. The check on the changed row's body needs
// insertion order: sorted by name, changed_by_user_id would come before data_vigencia.
QStringList keys(const Json &object)
{
    QStringList out;
    for (auto it = object.begin(); it != object.end(); ++it)
        out << qstr(it.key());
    return out;
}

} // namespace

class PriceMaintenanceControllersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The clock is set before the first test because the history's times are compared as local
    // times.
    void initTestCase() { SignedIn::useClinicClock(); }

    void fieldChecks()
    {
        PriceRowEditorController::Form typed = form();
        typed.nome.clear();
        typed.pix = QStringLiteral("1.234,56");
        typed.codigo.clear();   // optional
        const auto failed = PriceRowEditorController::check(typed, false);
        // Just the failing fields are in the map, so the emptied code is absent. The price fails
        // because it has both a thousands point and a decimal comma.
        QCOMPARE(failed.keys(), (QList{PriceRowEditorController::Nome, PriceRowEditorController::Pix}));
        QCOMPARE(failed.value(PriceRowEditorController::Nome), u"Este campo é obrigatório."_qs);
        QCOMPARE(failed.value(PriceRowEditorController::Pix), u"Valor inválido"_qs);
        // Blank text counts as filled for a single row, but split into lines it yields no name at
        // all, so the same text is refused when several rows are added.
        typed.nome = QStringLiteral(" \n  ");
        QVERIFY(!PriceRowEditorController::check(typed, false).contains(PriceRowEditorController::Nome));
        QVERIFY(PriceRowEditorController::check(typed, true).contains(PriceRowEditorController::Nome));
    }

    // Adding without a date sends today; a change sends the user after the
    // date; texts go as typed; a refusal keeps the editor with its text.
    void oneRowBodies()
    {
        SignedInProfile s;
        QVERIFY(s.start());
        PriceRowEditorController editor;
        // The spies are attached before the first save, so no signal can slip past them.
        QSignalSpy saved(&editor, &PriceRowEditorController::saved);
        QSignalSpy said(&editor, &PriceRowEditorController::feedback);
        s.backend.on("POST", kRows, FakeReply::json(201, kSavedRow));
        editor.saveOne(form(), std::nullopt, 7, false);
        QVERIFY(editor.isSaving());
        editor.saveOne(form(), std::nullopt, 7, false);   // a second press while saving
        QTRY_COMPARE(saved.count(), 1);
        // One request for two calls: while the first is under way, the second is dropped rather
        // than queued.
        QCOMPARE(s.backend.requestCount("POST", kRows), 1);
        QVERIFY(!editor.isSaving());
        Json body = bodyOf(s.backend);
        QCOMPARE(body.at("data_vigencia").get<std::string>(),
                 QDate::currentDate().toString(Qt::ISODate).toStdString());
        QCOMPARE(body.at("preco_avista_pix").get<double>(), 12.5);
        // The spaces around the code are still there, so the single-row save does not trim.
        QCOMPARE(body.at("codigo").get<std::string>(), std::string(" A1 "));
        // The form has no id, so 40 can only come from the server's reply.
        QCOMPARE(saved.at(0).at(0).value<ProcedimentoDesconto>().id, std::optional<int>(40));

        PriceRowEditorController::Form dated = form();
        dated.vigencia = QDate(2025, 8, 1);
        s.backend.on("PUT", kRows + QStringLiteral("/2"), FakeReply::json(400, R"({"message":"Plano inválido."})"));
        editor.saveOne(dated, 2, 7, true);
        QTRY_COMPARE(said.count(), 1);
        body = bodyOf(s.backend);
        // The first seven keys are the row's own texts and prices. The date and the user follow in
        // that order, which is why the list is cut at seven.
        QCOMPARE(keys(body).mid(7), (QStringList{"data_vigencia", "changed_by_user_id"}));
        QCOMPARE(body.at("data_vigencia").get<std::string>(), std::string("2025-08-01"));
        QCOMPARE(body.at("changed_by_user_id").get<int>(), 7);
        // The text is built from three parts: the editor's own "Erro: ", the status as "Erro 400:
        // ", and the message from the reply's body.
        QCOMPARE(said.at(0).at(0).value<Feedback>(),
                 (Feedback{QStringLiteral("Erro: Erro 400: Plano inválido."), Feedback::Error}));
        // Still the one signal from the row added earlier: a refusal reports by feedback and
        // leaves saved silent.
        QCOMPARE(saved.count(), 1);
        QVERIFY(!editor.isSaving());

        // Editing a row without id: the client's own text, nothing sent.
        editor.saveOne(dated, std::nullopt, 7, true);
        QTRY_COMPARE(said.count(), 2);
        QCOMPARE(said.at(1).at(0).value<Feedback>().text,
                 u"Erro: ID do procedimento não pode ser nulo para atualização."_qs);
    }

    void severalRows()
    {
        SignedInProfile s;
        QVERIFY(s.start());
        PriceRowEditorController editor;
        QSignalSpy saved(&editor, &PriceRowEditorController::savedMany);
        QSignalSpy said(&editor, &PriceRowEditorController::feedback);
        s.backend.on("POST", kRows + QStringLiteral("/batch-create"),
                     FakeReply::json(201, "[" + kSavedRow + "," + kSavedRow + "]"));
        PriceRowEditorController::Form typed = form();
        // Three lines make two names: each line is trimmed and the blank one is skipped.
        typed.nome = QStringLiteral("  Audiometria Vocal \n\n Imitanciometria");
        editor.saveMany(typed);
        QTRY_COMPARE(saved.count(), 1);
        const Json list = bodyOf(s.backend).at("procedimentos");
        QCOMPARE(list.size(), size_t(2));
        QCOMPARE(list.at(0).at("procedimento_nome").get<std::string>(), std::string("Audiometria Vocal"));
        QCOMPARE(list.at(1).at("procedimento_nome").get<std::string>(), std::string("Imitanciometria"));
        // The form holds " A1 ", yet the code goes out empty, since one code cannot fit several
        // procedures. The prices and the date are shared by the rows.
        QCOMPARE(list.at(1).at("codigo").get<std::string>(), std::string());
        QCOMPARE(list.at(0).at("preco_avista_pix").get<double>(), 12.5);
        QCOMPARE(list.at(0).at("data_vigencia").get<std::string>(),
                 QDate::currentDate().toString(Qt::ISODate).toStdString());
        QCOMPARE(saved.at(0).at(0).value<QList<ProcedimentoDesconto>>().size(), 2);
        // The editor stays silent on success; the message with the number of rows comes from the
        // table when it takes them in.
        QCOMPARE(said.count(), 0);
    }

    void bulkAdjustment_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<int>>("selectionAfter");
        QTest::addColumn<QString>("said");
        QTest::newRow("adjusted") << 200 << QList<int>{} << "Preços reajustados com sucesso!";
        // A refusal keeps the selection in its order, so the same rows can be tried again without
        // ticking them anew.
        QTest::newRow("refused") << 400 << QList<int>{3, 1} << "Erro ao reajustar preços: Erro 400: Sem permissão.";
    }
    void bulkAdjustment()
    {
        QFETCH(int, status);
        QFETCH(QList<int>, selectionAfter);
        QFETCH(QString, said);
        SignedInProfile s;
        QVERIFY(s.start(SignedIn::profile(QStringLiteral("admin"))));
        s.backend.on("GET", kRows, FakeReply::json(200, kFixture));
        TabelaPrecosDescontoController table(&s.profiles);
        table.load();
        QTRY_COMPARE(table.state(), TabelaPrecosDescontoController::State::Loaded);
        // Row 3 is ticked before row 1, against the table's order, so the order of the ids sent
        // shows which of the two is followed.
        table.setSelected(table.all().at(2), true);
        table.setSelected(table.all().at(0), true);
        table.setNomeFilter(QStringLiteral("audio"));   // both selected rows hidden
        s.backend.on("POST", kRows + QStringLiteral("/batch-update"),
                     FakeReply::json(status, R"({"message":"Sem permissão."})"));
        QSignalSpy feedback(&table, &TabelaPrecosDescontoController::feedback);
        // Taken after the first load has finished, so a later rise can only be the reload.
        const int loads = s.backend.requestCount("GET", kRows);
        table.bulkUpdate(QStringLiteral("percentage"), 7.5, QDate(2026, 1, 1));
        QTRY_COMPARE(feedback.count(), 1);
        const Json body = bodyTo(s.backend, QStringLiteral("/batch-update"));
        // The ids are compared as text because their order matters too; both rows are hidden by
        // the filter at this point and are sent all the same.
        QCOMPARE(body.at("ids").dump(), std::string("[3,1]"));
        QCOMPARE(body.at("value").get<double>(), 7.5);
        // The call passes no user, so 7 is taken from the signed-in profile the controller was
        // given.
        QCOMPARE(body.at("changed_by_user_id").get<int>(), 7);
        QCOMPARE(feedback.at(0).at(0).value<Feedback>().text, said);
        QCOMPARE(table.selection(), selectionAfter);
        // A reload follows a success only.
        QTRY_COMPARE(s.backend.requestCount("GET", kRows), loads + (status == 200 ? 1 : 0));
    }

    void revert_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("reverted");
        QTest::addColumn<QString>("said");
        QTest::newRow("reverted") << 200 << true << "Preço revertido com sucesso!";
        // The reply has no message in its body, so the text after the status is the client's own
        // fallback.
        QTest::newRow("refused") << 404 << false << "Erro ao reverter: Erro 404: Falha ao reverter alteração.";
    }
    void revert()
    {
        QFETCH(int, status);
        QFETCH(bool, reverted);
        QFETCH(QString, said);
        SignedInProfile s;
        QVERIFY(s.start(SignedIn::profile(QStringLiteral("admin"))));
        s.backend.on("GET", kRows, FakeReply::json(200, kFixture));
        TabelaPrecosDescontoController table(&s.profiles);
        s.backend.on("POST", kRows + QStringLiteral("/history/12/revert"), FakeReply::json(status, "{}"));
        QSignalSpy closes(&table, &TabelaPrecosDescontoController::reverted);
        QSignalSpy feedback(&table, &TabelaPrecosDescontoController::feedback);
        // The table has not been loaded here: a revert needs nothing but the id of the history
        // entry, which goes into the path.
        table.revert(12);
        QTRY_COMPARE(feedback.count(), 1);
        QCOMPARE(feedback.at(0).at(0).value<Feedback>().text, said);
        // This signal is what lets an open history close, so it must stay away after a refusal,
        // while feedback comes in both cases.
        QCOMPARE(closes.count(), reverted ? 1 : 0);
        QCOMPARE(bodyTo(s.backend, QStringLiteral("/revert")).dump(), std::string(R"({"user_id":7})"));
    }

    void appendedRows()
    {
        SignedInProfile s;
        QVERIFY(s.start());
        s.backend.on("GET", kRows, FakeReply::json(200, kFixture));
        TabelaPrecosDescontoController table(&s.profiles);
        table.load();
        QTRY_COMPARE(table.state(), TabelaPrecosDescontoController::State::Loaded);
        QSignalSpy feedback(&table, &TabelaPrecosDescontoController::feedback);
        ProcedimentoDesconto added;
        added.id = 50;
        added.codigo = QStringLiteral("0");
        // The three rows share one id and are still added one by one: 3 loaded + 3 added = 6.
        // Appending does not merge by id.
        table.appendRows({added, added, added});
        QCOMPARE(table.all().size(), 6);
        QCOMPARE(table.shown().first().codigo, u"0"_qs);   // sorted by code again
        QCOMPARE(feedback.at(0).at(0).value<Feedback>(),
                 (Feedback{QStringLiteral("3 procedimentos adicionados!"), Feedback::Success}));
    }

    void historyEntries()
    {
        SignedInProfile s;
        QVERIFY(s.start());
        // The prices come both as numbers and as quoted text, and the second entry leaves out the
        // author and most prices, to show what each gap turns into.
        s.backend.on("GET", kRows + QStringLiteral("/2/history"), FakeReply::json(200, R"([
          {"id":5,"changed_at":"2025-03-10T15:30:00Z","changed_by_user_name":"Ana","old_preco_avista_pix":"80.00",
           "new_preco_avista_pix":"86.00","old_preco_cartao":90,"new_preco_cartao":"96.75",
           "data_vigencia":"2025-04-01","change_type":"percentage","change_value":7.5},
          {"id":4,"changed_at":"2025-03-01T12:00:00Z","old_preco_avista_pix":"x","change_type":"manual","change_value":null}
        ])"));
        PriceHistoryController history(2);
        history.load();
        QTRY_COMPARE(history.state(), PriceHistoryController::State::Loaded);
        QCOMPARE(history.entries().size(), 2);
        const PriceHistoryEntry &first = history.entries().at(0);
        QCOMPARE(first.author, u"Ana"_qs);
        // 15:30 UTC is 12:30 on the clinic's clock.
        QCOMPARE(first.changedAt->toString(QStringLiteral("dd/MM/yyyy HH:mm")), u"10/03/2025 12:30"_qs);
        // This price was sent as the text "96.75" and is read as a number.
        QCOMPARE(first.newCartao, 96.75);
        QCOMPARE(first.vigencia, std::optional<QDate>(QDate(2025, 4, 1)));
        // The line joins change_type and change_value as they came, without translating the type.
        QCOMPARE(first.adjustment, std::optional<QString>(u"Tipo de Reajuste: percentage (7.5)"_qs));
        const PriceHistoryEntry &manual = history.entries().at(1);
        QCOMPARE(manual.author, u"Desconhecido"_qs);
        // A price that does not read becomes 0 and does not fail the entry or the list.
        QCOMPARE(manual.oldPix, 0.0);
        // Without a change value there is no adjustment line, although the type "manual" was sent.
        QCOMPARE(manual.adjustment, std::nullopt);

        // The new reply takes the place of the earlier one for the same path. A failed reload
        // moves the state from Loaded to Failed.
        s.backend.on("GET", kRows + QStringLiteral("/2/history"), FakeReply::json(500, "{}"));
        history.load();
        QTRY_COMPARE(history.state(), PriceHistoryController::State::Failed);
        QCOMPARE(history.error(), u"Erro 500: Falha ao buscar histórico de preços."_qs);
    }
};

QTEST_GUILESS_MAIN(PriceMaintenanceControllersTest)
#include "test_price_maintenance_controllers.moc"
