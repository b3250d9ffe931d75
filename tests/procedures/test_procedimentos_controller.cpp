// The general procedures catalogue without widgets: the parallel first load,
// the later loads, the search, the prices matched by name, the origin kept
// per procedure, the one expanded entry, the deletions, the detail items and
// the two editors.

#include "support/multipart.h"
#include "support/signed_in.h"

#include "controllers/procedures/detail_item_editor_controller.h"
#include "controllers/procedures/procedimento_editor_controller.h"
#include "controllers/procedures/procedimento_items_controller.h"
#include "controllers/procedures/procedimentos_controller.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Also serves as a prefix: tests append "/2" for one procedure, "/4/items" for its detail items
// and "/items/3" for one item, which is deleted by its own id without the procedure's.
const QString kProcedures = QStringLiteral("/api/procedimentos-gerais");
const QString kRows = QStringLiteral("/api/procedimentos-desconto");

using Rows = QList<std::pair<QString, QString>>;

// A padded title matched by capitals but not by an accented spelling; a
// title written with and without its accent; a procedure whose rows have no
// private plan; one whose details already hold an origin.
const QByteArray kProceduresJson = R"([
  {"id":1,"category":"Exames","title":" Audiometria ","description":"Exame da audição.","details":{"Duração":"30 min"}},
  {"id":2,"category":"Exames","title":"Avaliação Vestibular","description":"Tontura.","details":"{}"},
  {"id":3,"category":"Exames","title":"Avaliacao Auditiva","description":"Sem acento.","details":null},
  {"id":4,"category":"Consultas","title":"Consulta Otorrino","description":"Consulta.",
   "details":{"Origem da Tabela":"antiga","Preparo":"Nenhum"}},
  {"id":5,"category":"Consultas","title":"Consulta de Retorno","description":"Retorno.","details":{}}
])";

// For procedure 1 only rows 2 and 3 count: row 1 differs by an accent. Row 3 holds the private
// plan in capitals, row 4 gives one price as text, and rows 5 and 6 match procedure 5 without a
// private plan.
const QByteArray kRowsJson = R"([
  {"id":1,"codigo":"1","procedimento_nome":"Audiometría","origem_tabela":"Acentuada","plano":"Particular",
   "preco_avista_pix":1,"preco_cartao":1},
  {"id":2,"codigo":"2","procedimento_nome":"AUDIOMETRIA","origem_tabela":"Tabela B","plano":"Unimed",
   "preco_avista_pix":200,"preco_cartao":210},
  {"id":3,"codigo":"3","procedimento_nome":"audiometria  ","origem_tabela":"Tabela A","plano":"PARTICULAR",
   "preco_avista_pix":150,"preco_cartao":99.9},
  {"id":4,"codigo":"4","procedimento_nome":"Consulta Otorrino","origem_tabela":"Própria","plano":"particular",
   "preco_avista_pix":1234.5,"preco_cartao":"1300"},
  {"id":5,"codigo":"5","procedimento_nome":"Consulta de Retorno","origem_tabela":"Unimed","plano":"Estilo",
   "preco_avista_pix":80,"preco_cartao":90},
  {"id":6,"codigo":"6","procedimento_nome":"Consulta de Retorno","origem_tabela":"Amil","plano":"Amil Fácil",
   "preco_avista_pix":70,"preco_cartao":75}
])";

// Flattens details to "label=value" in their stored order, so a comparison checks order as well as
// content. An empty value leaves a bare "A=".
QStringList pairs(const ProcedimentoDetails &details)
{
    QStringList out;
    for (const auto &entry : details)
        out << entry.first + u'=' + entry.second;
    return out;
}

// Keeps the order of the list, so comparing ids also checks the sorting.
QList<int> ids(const QList<Procedimento> &procedures)
{
    QList<int> out;
    for (const Procedimento &p : procedures)
        out << p.id;
    return out;
}

// The member order matters: the controller holds a pointer to the profiles in "s", and being
// declared last it is destroyed first, while they still exist.
struct Catalogue {
    SignedInProfile s;
    std::unique_ptr<ProcedimentosController> controller;

    // Signs in, sets both replies and only then starts the controller, since a request sent
    // earlier would find no reply set. Returns false when the sign-in fails or the lists are not
    // loaded within the time limit, so callers wrap it in QVERIFY.
    bool open(const QByteArray &profile = SignedIn::profile(QStringLiteral("admin")))
    {
        if (!s.start(profile))
            return false;
        s.backend.on("GET", kProcedures, FakeReply::json(200, kProceduresJson));
        s.backend.on("GET", kRows, FakeReply::json(200, kRowsJson));
        controller = std::make_unique<ProcedimentosController>(&s.profiles);
        controller->start();
        return QTest::qWaitFor([this] { return controller->state() == ProcedimentosController::State::Loaded; },
                               TestWait::boundMs);
    }
    // Searches the controller's current list, so after a reload it gives the new data. An unknown
    // id is a mistake in the test itself: qFatal ends the whole run, which is also why no return
    // follows.
    Procedimento procedure(int id) const
    {
        for (const Procedimento &p : controller->procedures())
            if (p.id == id)
                return p;
        qFatal("no procedure %d", id);
    }
    // Asks the controller anew at each call, so a changed origin or new price rows show up without
    // keeping an old result.
    ProcedurePrices prices(int id) const { return controller->pricesOf(procedure(id)); }
    // "times" is the total since the backend started, the first load included, so the first reload
    // is 2. It waits for the requests, not for their replies to be applied; a test that reads the
    // new data needs a further wait.
    bool reloaded(int times)
    {
        return QTest::qWaitFor([&] { return s.backend.requestCount("GET", kProcedures) == times; }, TestWait::boundMs)
            && QTest::qWaitFor([&] { return s.backend.requestCount("GET", kRows) == times; }, TestWait::boundMs);
    }
};

} // namespace

// Each private slot is one test, and a slot ending in "_data" supplies the rows for the slot of
// the same name. As the class is declared in a .cpp file, its moc output has to be included at the
// end.
class ProcedimentosControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Trimmed and case-blind, accents counted; the private plan's origin
    // first; prices with two decimals and a point.
    void pricesMatchedByName()
    {
        Catalogue c;
        QVERIFY(c.open());
        const ProcedurePrices prices = c.prices(1);
        // The origins stand in row order, B from row 2 before A from row 3. "Acentuada" from row 1
        // is missing because "Audiometría" and "Audiometria" are different names here.
        QCOMPARE(prices.origins, (QStringList{u"Tabela B"_qs, u"Tabela A"_qs}));
        // Tabela A is chosen although it comes second, because its row holds the private plan;
        // being first in the list is not enough.
        QCOMPARE(prices.chosenOrigin, u"Tabela A"_qs);
        QVERIFY(prices.offersOriginChoice());
        // The procedure's own details come first, then cash price, card price and origin. The
        // number 150 becomes "150.00" and 99.9 becomes "99.90".
        QCOMPARE(pairs(prices.entries), (QStringList{u"Duração=30 min"_qs, u"Valor Espécie/PIX=R$ 150.00"_qs,
                                                     u"Valor Cartão=R$ 99.90"_qs, u"Origem da Tabela=Tabela A"_qs}));
        // An origin already among the details keeps its place.
        QCOMPARE(pairs(c.prices(4).entries),
                 (QStringList{u"Origem da Tabela=Própria"_qs, u"Preparo=Nenhum"_qs, u"Valor Espécie/PIX=R$ 1234.50"_qs,
                              u"Valor Cartão=R$ 1300.00"_qs}));
        // No private plan among the rows: no prices, and nothing to choose.
        const ProcedurePrices none = c.prices(5);
        QCOMPARE(none.chosenOrigin, QString());
        QVERIFY(!none.shown);
        QVERIFY(pairs(none.entries).isEmpty());
        // No row at all.
        QVERIFY(c.prices(2).origins.isEmpty());
        QVERIFY(!c.prices(2).shown);
    }

    // A choice is kept per procedure id and has to survive changes of category and search as well
    // as reloads that replace every price row.
    void theChosenOriginLasts()
    {
        Catalogue c;
        QVERIFY(c.open());
        QCOMPARE(c.prices(1).chosenOrigin, u"Tabela A"_qs);
        c.controller->chooseOrigin(1, u"Tabela B"_qs);
        // mid(1, 2) skips "Duração" and leaves out the origin at the end, so just the two prices
        // are compared. They now come from row 2, 200 and 210, instead of row 3.
        QCOMPARE(pairs(c.prices(1).entries).mid(1, 2),
                 (QStringList{u"Valor Espécie/PIX=R$ 200.00"_qs, u"Valor Cartão=R$ 210.00"_qs}));
        c.controller->selectCategory(u"Consultas"_qs);
        c.controller->setSearchText(u"x"_qs);
        c.controller->selectCategory(u"Exames"_qs);
        c.controller->reload();
        QVERIFY(c.reloaded(2));
        QTRY_COMPARE(c.controller->reloadError(), QString());
        QCOMPARE(c.prices(1).chosenOrigin, u"Tabela B"_qs);
        // A kept default is not worked out again after a reload either.
        QCOMPARE(c.prices(5).chosenOrigin, QString());
        // The new reply gives procedure 5 a private plan for the first time. Worked out afresh,
        // its default would be "Nova"; the empty origin read before this reload has to win.
        c.s.backend.on("GET", kRows, FakeReply::json(200, R"([{"procedimento_nome":"Consulta de Retorno",
            "origem_tabela":"Nova","plano":"Particular","preco_avista_pix":1,"preco_cartao":1}])"));
        c.controller->reload();
        QVERIFY(c.reloaded(3));
        // Six rows shrinking to one shows that the new reply has been applied. Without this wait
        // the checks below could pass on the old rows.
        QTRY_COMPARE(c.controller->priceRows().size(), 1);
        QCOMPARE(c.prices(5).chosenOrigin, QString());
        QVERIFY(!c.prices(5).shown);
    }

    // Each row gives a category, a query and the ids expected in order. Procedures 2 and 3 are the
    // pair that differs in accents: "Avaliação" and "Avaliacao".
    void search_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("listed");
        QTest::newRow("no search: the category, in order") << "Exames" << "" << QList<int>{1, 2, 3};
        QTest::newRow("accented query finds both spellings") << "Exames" << "avaliação" << QList<int>{2, 3};
        QTest::newRow("plain capitals find both spellings") << "Exames" << "AVALIACAO" << QList<int>{2, 3};
        // The query starts with a space and so does the title of procedure 1, so the two match as
        // written. The price lookup, by contrast, ignores padding around names.
        QTest::newRow("not trimmed") << "Exames" << " audiometria" << QList<int>{1};
        // "avalia" would find procedures 2 and 3, but both belong to Exames, so the search stays
        // inside the selected category.
        QTest::newRow("never another category") << "Consultas" << "avalia" << QList<int>{};
        QTest::newRow("category compared exactly") << "exames" << "" << QList<int>{};
    }
    void search()
    {
        QFETCH(QString, category);
        QFETCH(QString, query);
        QFETCH(QList<int>, listed);
        // A new catalogue for each data row, so no category or search text carries over from the
        // row before.
        Catalogue c;
        QVERIFY(c.open());
        // The category has to come first: selecting one empties the search text, so the other
        // order would lose the query.
        c.controller->selectCategory(category);
        c.controller->setSearchText(query);
        QCOMPARE(ids(c.controller->listed()), listed);
    }

    // At most one id is held as expanded. Toggling another id replaces it, and toggling the same
    // id again clears it.
    void oneEntryExpanded()
    {
        Catalogue c;
        QVERIFY(c.open());
        c.controller->toggleExpansion(1);
        c.controller->toggleExpansion(2);
        // Entry 1 was open until this second toggle; its id has been replaced, not added to.
        QCOMPARE(c.controller->expandedId(), 2);
        c.controller->toggleExpansion(2);
        QCOMPARE(c.controller->expandedId(), std::nullopt);
        c.controller->toggleExpansion(3);
        c.controller->setSearchText(u"ava"_qs);
        // Entry 3 is expanded and a search is typed before the category changes. Both must be gone
        // afterwards, as they belonged to the category that was left.
        c.controller->selectCategory(u"Consultas"_qs);
        QCOMPARE(c.controller->expandedId(), std::nullopt);
        QCOMPARE(c.controller->searchText(), QString());
    }

    // Both requests leave before either is answered; the price rows failing
    // only takes the prices away; the procedures failing fails the first
    // load for good, while a later failure keeps the lists.
    void loads()
    {
        // Does not use Catalogue::open(), which waits for the loaded state; here the replies are
        // held back so that the loading state can be seen.
        Catalogue c;
        QVERIFY(c.s.start());
        c.s.backend.on("GET", kProcedures, FakeReply::json(200, kProceduresJson));
        c.s.backend.on("GET", kRows, FakeReply::json(500, R"({"message":"x"})"));
        // A held request reaches the backend but gets no answer yet. If the second request waited
        // for the first reply, the held count would stop at 1 and the check below would time out.
        c.s.backend.hold("GET", kProcedures);
        c.s.backend.hold("GET", kRows);
        c.controller = std::make_unique<ProcedimentosController>(&c.s.profiles);
        c.controller->start();
        QTRY_COMPARE(c.s.backend.heldCount(), 2);
        QCOMPARE(c.controller->state(), ProcedimentosController::State::Loading);
        // Index 0 twice is intended: once the first request is released, the other one moves up to
        // the front.
        c.s.backend.release(0);
        c.s.backend.release(0);
        QTRY_COMPARE(c.controller->state(), ProcedimentosController::State::Loaded);
        QCOMPARE(c.controller->procedures().size(), 5);
        QVERIFY(c.controller->priceRows().isEmpty());
        QVERIFY(!c.prices(1).shown);

        // Holding is switched off before the reload, or its requests would stay unanswered and
        // neither an error nor a list would arrive.
        c.s.backend.hold("GET", kProcedures, false);
        c.s.backend.hold("GET", kRows, false);
        c.s.backend.on("GET", kProcedures, FakeReply::json(500, R"({"message":"x"})"));
        c.controller->reload();
        // Waits on the reload error, since the state stays Loaded through a failed reload and so
        // cannot tell when it has ended.
        QTRY_VERIFY(!c.controller->reloadError().isEmpty());
        QCOMPARE(c.controller->state(), ProcedimentosController::State::Loaded);
        QCOMPARE(c.controller->procedures().size(), 5);

        // A second controller on the same profiles is needed because the first has already loaded
        // once, and a failure is treated differently after that.
        ProcedimentosController failed(&c.s.profiles);
        failed.start();
        QTRY_COMPARE(failed.state(), ProcedimentosController::State::Failed);
        // The backend's own message "x" does not appear: the text is built from the status and a
        // fixed sentence.
        QCOMPARE(failed.error(), u"Erro de conexão: Erro 500: Falha ao carregar procedimentos."_qs);
        c.s.backend.on("GET", kProcedures, FakeReply::json(200, kProceduresJson));
        // The reload fills the list, yet the state stays Failed. Code that shows the page by its
        // state must not expect a reload to leave the failed view.
        failed.reload();
        QTRY_COMPARE(failed.procedures().size(), 5);
        QCOMPARE(failed.state(), ProcedimentosController::State::Failed);
    }

    // A refused deletion reports one message and leaves the list alone. A successful one says
    // nothing and reloads both lists.
    void deletion()
    {
        Catalogue c;
        QVERIFY(c.open());
        QSignalSpy feedback(c.controller.get(), &ProcedimentosController::feedback);
        c.s.backend.on("DELETE", kProcedures + u"/2"_qs, FakeReply::json(403, R"({"message":"Sem permissão"})"));
        c.controller->deleteProcedimento(2);
        QTRY_COMPARE(feedback.size(), 1);
        QCOMPARE(feedback.at(0).at(0).value<Feedback>(),
                 (Feedback{u"Erro ao excluir: Erro 403: Sem permissão"_qs, Feedback::Error}));
        // Still just the first load: the refused deletion asked for no new list.
        QCOMPARE(c.s.backend.requestCount("GET", kProcedures), 1);

        c.s.backend.on("DELETE", kProcedures + u"/2"_qs, FakeReply::json(200, "{}"));
        c.controller->deleteProcedimento(2);
        QVERIFY(c.reloaded(2));
        // The one message is the earlier refusal, so the success added none.
        QCOMPARE(feedback.size(), 1);
    }

    void whoMayEdit()
    {
        Catalogue staff;
        QVERIFY(staff.open(SignedIn::profile(QStringLiteral("colaborador"))));
        QVERIFY(!staff.controller->canEdit());
        Catalogue admin;
        QVERIFY(admin.open());
        QVERIFY(admin.controller->canEdit());
    }

    // Pictures and documents apart from texts and links, each in the loaded
    // order; a type of neither kind in neither.
    void detailItems()
    {
        // No catalogue is loaded here: the item controller needs just the procedure's id and
        // fetches its own list.
        SignedInProfile s;
        QVERIFY(s.start());
        s.backend.on("GET", kProcedures + u"/4/items"_qs, FakeReply::json(200, R"([
            {"id":1,"item_type":"text","item_order":0,"content":"a"},
            {"id":2,"item_type":"video","item_order":1},
            {"id":3,"item_type":"pdf","item_order":2},
            {"id":4,"item_type":"link","item_order":3},
            {"id":5,"item_type":"image","item_order":4},
            {"id":6,"item_type":"excel","item_order":5}])"));
        ProcedimentoItemsController items(4);
        // There is no separate start: the first reload() is also the first load.
        items.reload();
        QTRY_COMPARE(items.state(), ProcedimentoItemsController::State::Loaded);
        QList<int> media;
        for (const DetailItem &item : items.mediaItems())
            media << item.id;
        QList<int> texts;
        for (const DetailItem &item : items.textItems())
            texts << item.id;
        // Item 2, a video, is in neither list, and the gaps it leaves do not disturb the order of
        // the others.
        QCOMPARE(media, (QList<int>{3, 5, 6}));
        QCOMPARE(texts, (QList<int>{1, 4}));

        QSignalSpy feedback(&items, &ProcedimentoItemsController::feedback);
        s.backend.on("DELETE", kProcedures + u"/items/3"_qs, FakeReply::json(500, "{}"));
        items.deleteItem(3);
        QTRY_COMPARE(feedback.size(), 1);
        QCOMPARE(feedback.at(0).at(0).value<Feedback>().text,
                 u"Erro ao excluir: Exception: Falha ao excluir item do procedimento"_qs);
        s.backend.on("DELETE", kProcedures + u"/items/3"_qs, FakeReply::json(200, "{}"));
        items.deleteItem(3);
        // One request from the first load and one from the reload that follows a successful
        // deletion.
        QTRY_COMPARE(s.backend.requestCount("GET", kProcedures + u"/4/items"_qs), 2);

        s.backend.on("GET", kProcedures + u"/9/items"_qs, FakeReply::json(404, "{}"));
        // A new controller, as the one above has already loaded its items and this checks a first
        // load that fails.
        ProcedimentoItemsController missing(9);
        missing.reload();
        QTRY_COMPARE(missing.state(), ProcedimentoItemsController::State::Failed);
        QCOMPARE(missing.error(), u"Exception: Falha ao carregar itens do procedimento"_qs);
    }

    void editorRows_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QStringList>("details");
        QTest::newRow("a repeated label keeps its first place")
            << Rows{{u"Duração"_qs, u"30"_qs}, {u"Preparo"_qs, u"Jejum"_qs}, {u"Duração"_qs, u"45"_qs}}
            << QStringList{u"Duração=45"_qs, u"Preparo=Jejum"_qs};
        QTest::newRow("a blank label is dropped with its value")
            << Rows{{u"   "_qs, u"valor"_qs}, {u""_qs, u"x"_qs}, {u"A"_qs, u""_qs}} << QStringList{u"A="_qs};
        QTest::newRow("padded texts are trimmed") << Rows{{u"  Jejum "_qs, u" 8 horas  "_qs}}
                                                  << QStringList{u"Jejum=8 horas"_qs};
        QTest::newRow("no rows") << Rows{} << QStringList{};
    }
    void editorRows()
    {
        // The alias Rows is needed here: the comma inside the pair type would otherwise split the
        // arguments of the QFETCH macro.
        QFETCH(Rows, rows);
        QFETCH(QStringList, details);
        // The conversion is static, so it is tested without building an editor. For a repeated
        // label the last value wins while the first position stays: 30, then 45, gives
        // "Duração=45" ahead of "Preparo".
        QCOMPARE(pairs(ProcedimentoEditorController::detailsFromRows(rows)), details);
    }

    // Covers what the form starts with. Without a procedure it offers one row to fill in; with one
    // it shows exactly the stored details.
    void editorStart()
    {
        ProcedimentoEditorController fresh(std::nullopt, ProcedimentosController::categories());
        QCOMPARE(fresh.initialCategory(), u"Consultas"_qs);
        QCOMPARE(fresh.initialRows().size(), 1);
        // A stored category outside the known list is added at the end of the choices, so opening
        // and saving such a procedure does not move it elsewhere.
        Procedimento odd;
        odd.id = 9;
        odd.category = u"Antiga"_qs;
        odd.details = {{u"A"_qs, u"1"_qs}, {u"B"_qs, u"2"_qs}};
        ProcedimentoEditorController editing(odd, ProcedimentosController::categories());
        QCOMPARE(editing.initialCategory(), u"Antiga"_qs);
        QCOMPARE(editing.categoryChoices().constLast(), u"Antiga"_qs);
        QCOMPARE(editing.categoryChoices().size(), 6);
        QCOMPARE(editing.initialRows().size(), 2);
        // An existing procedure without details starts with no row at all, unlike a new one, which
        // gets one.
        odd.details.clear();
        QVERIFY(ProcedimentoEditorController(odd, ProcedimentosController::categories()).initialRows().isEmpty());
    }

    // A new procedure goes without id, its empty details as "{}", the
    // title as typed; a refusal reads the wrapped message.
    void editorSaves()
    {
        SignedInProfile s;
        QVERIFY(s.start());
        s.backend.on("POST", kProcedures, FakeReply::json(201, R"({"id":12,"title":"  "})"));
        ProcedimentoEditorController editor(std::nullopt, ProcedimentosController::categories());
        QSignalSpy saved(&editor, &ProcedimentoEditorController::saved);
        // The single row has a blank label and is dropped, which leaves the details empty. A title
        // of two spaces is accepted: the controller does not check required fields, the dialog
        // does that.
        editor.save(u"Exames"_qs, u"  "_qs, u"Descrição"_qs, {{u""_qs, u""_qs}});
        // Checked straight after the call, before the event loop has run, so the reply cannot have
        // arrived yet.
        QVERIFY(editor.isSaving());
        QTRY_COMPARE(saved.size(), 1);
        QVERIFY(!editor.isSaving());
        // The details travel as a string that holds JSON, not as a nested object. When reading,
        // the catalogue takes objects, such strings and null alike, as the sample data at the top
        // shows.
        QCOMPARE(s.backend.lastRequest().body,
                 R"({"category":"Exames","title":"  ","description":"Descrição","details":"{}"})");

        Procedimento existing;
        existing.id = 4;
        existing.category = u"Exames"_qs;
        existing.title = u"Audiometria"_qs;
        ProcedimentoEditorController edit(existing, ProcedimentosController::categories());
        QSignalSpy feedback(&edit, &ProcedimentoEditorController::feedback);
        // The id goes both into the path and into the body of an update, while a new procedure has
        // it in neither.
        s.backend.on("PUT", kProcedures + u"/4"_qs, FakeReply::json(400, R"({"message":"Título duplicado"})"));
        edit.save(u"Exames"_qs, u"Audiometria"_qs, u"D"_qs, {{u"Duração"_qs, u"30"_qs}});
        QTRY_COMPARE(feedback.size(), 1);
        QCOMPARE(feedback.at(0).at(0).value<Feedback>(),
                 (Feedback{u"Erro: Erro de conexão: Erro 400: Título duplicado"_qs, Feedback::Error}));
        // Saving ends after a refusal too; a flag left on would keep the form from being sent
        // again.
        QVERIFY(!edit.isSaving());
        // An ordinary literal, so each quote inside the details string needs two levels of
        // escaping. The accents go out as plain UTF-8.
        QCOMPARE(s.backend.lastRequest().body,
                 "{\"id\":4,\"category\":\"Exames\",\"title\":\"Audiometria\",\"description\":\"D\","
                 "\"details\":\"{\\\"Duração\\\":\\\"30\\\"}\"}");
    }

    void itemEditorCreates()
    {
        SignedInProfile s;
        QVERIFY(s.start());
        const QString route = kProcedures + u"/4/items"_qs;
        QTemporaryDir dir;
        const QString path = dir.filePath(u"sala.png"_qs);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The content is not a real picture: the kind of item is set by setType(), not read from
        // the file. Closing the file writes the bytes to disk before the editor reads them.
        file.write("PNG");
        file.close();

        // A text: its content and no file part.
        s.backend.on("POST", route, FakeReply::json(201, R"({"id":30,"title":"Nota","content":"Texto"})"));
        // The empty last argument means there is no update function, and no item is given either,
        // so save() posts a new item.
        DetailItemEditorController text(std::nullopt, u"4"_qs, u"procedimentos-gerais"_qs, {});
        QSignalSpy textSaved(&text, &DetailItemEditorController::saved);
        text.save(u"Nota"_qs, u"Texto"_qs);
        QTRY_COMPARE(textSaved.size(), 1);
        QStringList names;
        for (const MultipartPart &part : parseMultipart(s.backend.lastRequest())) {
            names << part.name;
            QVERIFY(part.fileName.isEmpty());
        }
        QCOMPARE(names, (QStringList{u"type"_qs, u"title"_qs, u"order"_qs, u"content"_qs}));
        // The reply holds no order, so this value is supplied on the client side and does not come
        // from the backend.
        QCOMPARE(text.result()->order, 999);

        // A picture: a file is required; a type change drops it; no content goes.
        DetailItemEditorController picture(std::nullopt, u"4"_qs, u"procedimentos-gerais"_qs, {});
        QSignalSpy feedback(&picture, &DetailItemEditorController::feedback);
        picture.setType(u"image"_qs);
        picture.setPickedFile(PickedFile::fromPath(path));
        // The picked file was chosen for a picture, so changing to another kind clears it and the
        // user has to pick again.
        picture.setType(u"pdf"_qs);
        QVERIFY(!picture.pickedFile());
        picture.save(u"Sala"_qs, u"ignorado"_qs);
        // Compared without waiting: the missing file is noticed inside save() itself, before any
        // request.
        QCOMPARE(feedback.size(), 1);
        QCOMPARE(feedback.at(0).at(0).value<Feedback>(),
                 (Feedback{u"Por favor, selecione um arquivo."_qs, Feedback::Warning}));
        // The one request is the text item's; the picture has not been sent.
        QCOMPARE(s.backend.requestCount("POST", route), 1);

        // A 201 whose members do not read still counts as created.
        s.backend.on("POST", route, FakeReply::json(201, R"({"id":"31","title":null})"));
        picture.setType(u"image"_qs);
        picture.setPickedFile(PickedFile::fromPath(path));
        QSignalSpy saved(&picture, &DetailItemEditorController::saved);
        picture.save(u"Sala"_qs, u"ignorado"_qs);
        QTRY_COMPARE(saved.size(), 1);
        // The id came as the text "31" and reads as 0, and the null title falls back to the typed
        // "Sala". Callers must not take a result's id as valid without looking.
        QCOMPARE(picture.result()->id, 0);
        QCOMPARE(picture.result()->title, u"Sala"_qs);
        QCOMPARE(picture.result()->type, u"image"_qs);
        names.clear();
        // "ignorado" was passed as content but no content part is sent for a file. The file part
        // carries the bare file name without its folder.
        for (const MultipartPart &part : parseMultipart(s.backend.lastRequest())) {
            names << part.name;
            if (part.name == u"file"_qs)
                QCOMPARE(part.fileName, u"sala.png"_qs);
        }
        QCOMPARE(names, (QStringList{u"type"_qs, u"title"_qs, u"order"_qs, u"file"_qs}));

        // A refusal: the backend's message in the plain error's text form.
        s.backend.on("POST", route, FakeReply::json(400, R"({"message":"Arquivo grande demais"})"));
        // The file is still held after the earlier success; otherwise this save would end in the
        // warning about a missing file instead of the backend's refusal.
        picture.save(u"Sala"_qs, QString());
        QTRY_COMPARE(feedback.size(), 2);
        QCOMPARE(feedback.at(1).at(0).value<Feedback>(),
                 (Feedback{u"Erro: Exception: Arquivo grande demais"_qs, Feedback::Error}));
    }

    // Editing keeps the type and order and passes a file's stored address.
    void itemEditorChanges()
    {
        DetailItem pdf;
        pdf.id = 7;
        pdf.type = u"pdf"_qs;
        pdf.title = u"Preparo"_qs;
        pdf.content = u"/uploads/p.pdf"_qs;
        pdf.order = 3;
        QStringList calls;
        // The function stands in for the update request, so no backend is needed. Its parameters
        // are taken by value because a coroutine may outlast the caller's arguments; "calls" is
        // held by reference and has to outlive the editor.
        auto update = [&calls](QString type, QString title, QString content,
                               int order) -> QCoro::Task<std::optional<DetailItem>> {
            // One joined string per call, so a single comparison checks the number of calls and
            // each argument in its place.
            calls << QStringList{type, title, content, QString::number(order)}.join(u'|');
            DetailItem out;
            out.id = 7;
            out.title = title;
            co_return out;
        };
        DetailItemEditorController editor(pdf, u"4"_qs, u"procedimentos-gerais"_qs, update);
        // The stored address of a file is not offered as text to edit.
        QCOMPARE(editor.initialContent(), QString());
        // Has no effect on an existing item: its type stays "pdf".
        editor.setType(u"text"_qs);
        QCOMPARE(editor.type(), u"pdf"_qs);
        QSignalSpy saved(&editor, &DetailItemEditorController::saved);
        editor.save(u"Novo"_qs, u"digitado"_qs);
        QTRY_COMPARE(saved.size(), 1);
        // Of the two typed values just the title gets through. "digitado" is replaced by the
        // stored address, while type and order 3 come from the item.
        QCOMPARE(calls, (QStringList{u"pdf|Novo|/uploads/p.pdf|3"_qs}));
        QCOMPARE(editor.result()->title, u"Novo"_qs);
    }
};

// Runs with a core application only, as no widget is used; its event loop is still needed for the
// replies and for the QTRY checks.
QTEST_GUILESS_MAIN(ProcedimentosControllerTest)
#include "test_procedimentos_controller.moc"
