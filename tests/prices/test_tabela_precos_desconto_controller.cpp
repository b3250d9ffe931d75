// The discounted price table's rules without widgets: the sort, the heading
// keys, the filters, the selection, the merge of a saved row, the deletion
// and the loads.

#include "support/signed_in.h"

#include "controllers/prices/tabela_precos_desconto_controller.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using Controller = TabelaPrecosDescontoController;

// Path of the list request; the deletion tests append "/" and the row id to it, so the stubbed
// routes and the counted requests follow this one constant.
const QString kRows = QStringLiteral("/api/procedimentos-desconto");

// Codes that sort as texts, a name with capitals, two origins that differ
// in case only, both date forms, dates missing, a row without id.
const QByteArray kFixture = R"([
  {"id":1,"codigo":"9","procedimento_nome":"Consulta","origem_tabela":"UNIMED","plano":"Unimed Estilo",
   "preco_avista_pix":100,"preco_cartao":110,"condicoes_pagamento":"Pix","data_vigencia":"2025-03-01"},
  {"id":2,"codigo":"10","procedimento_nome":"audiometria","origem_tabela":"Unimed","plano":"Clássico",
   "preco_avista_pix":"80.5","preco_cartao":90,"condicoes_pagamento":"Cartão"},
  {"id":3,"codigo":"Zeta","procedimento_nome":"Exame de Retorno","origem_tabela":"Tabela Própria","plano":"Particular",
   "preco_avista_pix":50,"preco_cartao":55,"condicoes_pagamento":"À vista","data_vigencia":"Mon, 03 Feb 2025 00:00:00 GMT"},
  {"codigo":"X1","procedimento_nome":"Sem registro","origem_tabela":"Tabela Própria","plano":"PARTICULAR",
   "preco_avista_pix":10,"preco_cartao":11,"condicoes_pagamento":"Boleto"},
  {"id":4,"codigo":"alfa","procedimento_nome":"Consulta de Retorno","origem_tabela":"UNIMED","plano":"PARTICULAR",
   "preco_avista_pix":120,"preco_cartao":130,"condicoes_pagamento":"Boleto","data_vigencia":"2024-01-10"}
])";

// Builds the rows with the same fromJson() that turns texts into prices and dates, so sortRows()
// is tested on decoded values: the price sent as "80.5" has to sort as the number 80.5. Changing
// the fixture changes the expected orders in nearly every test below.
QList<ProcedimentoDesconto> fixtureRows()
{
    QList<ProcedimentoDesconto> rows;
    for (const Json &row : parseJson(kFixture))
        rows.append(ProcedimentoDesconto::fromJson(row));
    return rows;
}

// Row ids in order, 0 for the row without one.
QList<int> ids(const QList<ProcedimentoDesconto> &rows)
{
    // The 0 stands apart from real rows because the fixture's ids run from 1 to 4. A new fixture
    // row with id 0 would make the expected lists ambiguous.
    QList<int> out;
    for (const ProcedimentoDesconto &row : rows)
        out.append(row.id.value_or(0));
    return out;
}

// A signed-in profile, its fake backend and one loaded controller. A test declares its own Table,
// so filters, selection and merged rows do not carry over from one data row to the next.
struct Table {
    // Declared before the controller, which is given the address of s.profiles. Members are
    // destroyed in reverse order, so the controller goes first and the profiles outlive it.
    SignedInProfile s;
    std::unique_ptr<Controller> controller;

    // Returns a bool rather than checking by itself, because QVERIFY leaves only the function it
    // stands in; callers wrap the call in QVERIFY so that a failed start ends the test. The order
    // matters: sign in, register the reply, then load.
    bool open(const QByteArray &profile = SignedIn::profile(QStringLiteral("admin")))
    {
        if (!s.start(profile))
            return false;
        s.backend.on("GET", kRows, FakeReply::json(200, kFixture));
        controller = std::make_unique<Controller>(&s.profiles);
        controller->load();
        // Runs the event loop until the reply has been handled. It gives false when the bound
        // passes first, which is also what a failed load ends in, since only Loaded is accepted.
        return QTest::qWaitFor([this] { return controller->state() == Controller::State::Loaded; }, TestWait::boundMs);
    }
    // Gives the first row with that id, so after a second row with id 2 is added it still finds
    // the original. A row without id never matches, because an empty optional is unequal to any
    // int. Tests that alter a row copy it first.
    const ProcedimentoDesconto &row(int id) const
    {
        for (const ProcedimentoDesconto &r : controller->all())
            if (r.id == id)
                return r;
        // Aborts the whole test program, which is why no return follows: a missing id here means
        // that the test itself is wrong.
        qFatal("no row %d", id);
    }
};

} // namespace

// The sort and heading tests call static functions on plain data, while the others drive a loaded
// controller against the fake backend. Rows are compared as lists of ids, so one comparison covers
// content and order alike.
class TabelaPrecosDescontoControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sortRows_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QList<int>>("order");
        // "10" before "9", capitals before small letters.
        QTest::newRow("código") << int(Controller::codigo) << true << QList<int>{2, 1, 0, 3, 4};
        // The exact reverse of the row above is possible because the five codes differ; with equal
        // keys a descending sort need not mirror the ascending one, as the dates show.
        QTest::newRow("código descending") << int(Controller::codigo) << false << QList<int>{4, 3, 0, 1, 2};
        QTest::newRow("name: capitals first") << int(Controller::nome) << true << QList<int>{1, 4, 3, 0, 2};
        // "Tabela Própria" comes first, then "UNIMED" before "Unimed", since N (U+004E) is below n
        // (U+006E). Rows with equal origins keep their fixture order: 3 before 0, and 1 before 4.
        QTest::newRow("origin by code units") << int(Controller::origem) << true << QList<int>{3, 0, 1, 4, 2};
        // Prices compare as numbers: 10, 50, 80.5, 100, 120. As texts "100" would come before
        // "50".
        QTest::newRow("Pix price, a text read") << int(Controller::pix) << true << QList<int>{0, 3, 2, 1, 4};
        QTest::newRow("card price descending") << int(Controller::cartao) << false << QList<int>{4, 1, 2, 3, 0};
        // À is U+00C0, above every ASCII letter, so "À vista" follows "Pix". The two "Boleto"
        // rows, 0 and 4, stay in fixture order.
        QTest::newRow("conditions, accent after letters") << int(Controller::pagamento) << true
                                                          << QList<int>{0, 4, 2, 1, 3};
        // Missing dates first ascending (in their order), last descending.
        QTest::newRow("vigência") << int(Controller::vigencia) << true << QList<int>{2, 0, 4, 3, 1};
        // Not a plain reversal of the ascending list: the dated rows turn round to 1, 3, 4, but
        // the undated 2 and 0 keep their own order. Sorting ascending and then reversing would
        // give 0, 2 at the end and fail here.
        QTest::newRow("vigência descending") << int(Controller::vigencia) << false << QList<int>{1, 3, 4, 2, 0};
        QTest::newRow("an unknown key keeps the order") << 9 << true << QList<int>{1, 2, 3, 0, 4};
    }
    void sortRows()
    {
        QFETCH(int, key);
        QFETCH(bool, ascending);
        QFETCH(QList<int>, order);
        QList<ProcedimentoDesconto> rows = fixtureRows();
        // Sorts the list in place, so the ids are read from the same variable afterwards.
        Controller::sortRows(rows, key, ascending);
        QCOMPARE(ids(rows), order);
    }

    // The "Ações" column sits at position 6 when it is present and pushes the two headings after
    // it one place to the right. The key has to name the same column either way, with -1 for a
    // position that cannot be sorted.
    void headingKeys_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("withAcoes");
        QTest::addColumn<int>("key");
        QTest::newRow("Código") << 0 << false << 0;
        QTest::newRow("Preço Cartão with Ações") << 5 << true << 5;
        QTest::newRow("Ações") << 6 << true << -1;
        QTest::newRow("Pagamento with Ações") << 7 << true << int(Controller::pagamento);
        QTest::newRow("Vigência with Ações") << 8 << true << int(Controller::vigencia);
        QTest::newRow("Pagamento without") << 6 << false << int(Controller::pagamento);
        QTest::newRow("Vigência without") << 7 << false << int(Controller::vigencia);
        // Position 8 is "Vigência" when "Ações" is present, yet lies outside the table without it,
        // so the bound depends on the flag too.
        QTest::newRow("past the last") << 8 << false << -1;
    }
    void headingKeys()
    {
        QFETCH(int, position);
        QFETCH(bool, withAcoes);
        QFETCH(int, key);
        QCOMPARE(Controller::sortKeyForHeading(position, withAcoes), key);
    }

    // The first load shows the backend's order; a tap sorts, a second tap
    // on the same heading reverses, another heading starts ascending; the
    // same heading sorts alike with or without "Ações".
    void headingTaps()
    {
        Table t;
        QVERIFY(t.open());
        QCOMPARE(ids(t.controller->shown()), (QList<int>{1, 2, 3, 0, 4}));
        QCOMPARE(t.controller->sortKey(), int(Controller::codigo));

        t.controller->headingTapped(8, true);   // "Vigência" beside "Ações"
        QCOMPARE(ids(t.controller->shown()), (QList<int>{2, 0, 4, 3, 1}));
        // Position 7 without "Ações" and position 8 with it both give the vigencia key. The
        // controller must compare keys, not positions, or this tap would count as a new heading
        // and start ascending again.
        t.controller->headingTapped(7, false);   // the same heading without "Ações"
        QCOMPARE(t.controller->isAscending(), false);
        QCOMPARE(ids(t.controller->shown()), (QList<int>{1, 3, 4, 2, 0}));
        t.controller->headingTapped(6, true);   // "Ações": nothing
        QCOMPARE(t.controller->sortKey(), int(Controller::vigencia));
        QCOMPARE(t.controller->isAscending(), false);
        t.controller->headingTapped(6, false);   // "Pagamento": ascending
        QCOMPARE(t.controller->sortKey(), int(Controller::pagamento));
        QVERIFY(t.controller->isAscending());
    }

    void filters_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("plano");
        QTest::addColumn<QString>("origem");   // null: any
        QTest::addColumn<QList<int>>("shown");   // sorted by code
        QTest::newRow("name in any case") << "" << "CONSULTA" << "" << QString() << QList<int>{1, 4};
        // The filter text is not trimmed: "consulta " is contained in "Consulta de Retorno" (4)
        // but not in "Consulta" (1), which ends before the space.
        QTest::newRow("a trailing space") << "" << "consulta " << "" << QString() << QList<int>{4};
        QTest::newRow("accent not folded") << "" << "" << "classico" << QString() << QList<int>{};
        QTest::newRow("plano in any case") << "" << "" << "particular" << QString() << QList<int>{0, 3, 4};
        // Matches anywhere in the code, not just at its start: "10" and "X1" both contain a 1.
        // They are listed by code, so row 2 comes before the row without id.
        QTest::newRow("code part") << "1" << "" << "" << QString() << QList<int>{2, 0};
        QTest::newRow("origin exactly") << "" << "" << "" << "UNIMED" << QList<int>{1, 4};
        QTest::newRow("origin differing in case") << "" << "" << "" << "unimed" << QList<int>{};
        // The filters are joined by "and". Code "a" leaves 3 and 4, "retorno" and "part" keep
        // both, and the origin "UNIMED" drops 3, whose origin is "Tabela Própria".
        QTest::newRow("all four") << "a" << "retorno" << "part" << "UNIMED" << QList<int>{4};
    }
    void filters()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, nome);
        QFETCH(QString, plano);
        QFETCH(QString, origem);
        QFETCH(QList<int>, shown);
        Table t;
        QVERIFY(t.open());
        t.controller->setCodigoFilter(codigo);
        t.controller->setNomeFilter(nome);
        t.controller->setPlanoFilter(plano);
        // A null text in the data column stands for no origin filter. This needs isNull() and not
        // isEmpty(), which could not tell a null text from an empty one.
        t.controller->setOrigemFilter(origem.isNull() ? std::nullopt : std::optional<QString>(origem));
        QCOMPARE(ids(t.controller->shown()), shown);

        // Created after the four setters, so that the count below covers clearFilters() alone: one
        // signal for the whole reset, not one for each filter.
        QSignalSpy synced(t.controller.get(), &Controller::filtersChanged);
        t.controller->clearFilters();
        QCOMPARE(synced.count(), 1);
        QCOMPARE(t.controller->nomeFilter(), QString());
        QCOMPARE(t.controller->origemFilter(), std::nullopt);
        // All rows are back, but sorted by code: applying filters sorts, so the backend's order 1,
        // 2, 3, 0, 4 of the first load does not return.
        QCOMPARE(ids(t.controller->shown()), (QList<int>{2, 1, 0, 3, 4}));
    }

    void distinctValuesInFirstSeenOrder()
    {
        Table t;
        QVERIFY(t.open());
        // Values differing only in case stay separate entries, in keeping with the origin filter,
        // which matches exactly. They come in the order of the rows, not sorted.
        QCOMPARE(t.controller->getUniqueOrigens(),
                 (QStringList{"UNIMED", "Unimed", "Tabela Própria"}));
        QCOMPARE(t.controller->uniquePlanos(), (QStringList{"Unimed Estilo", "Clássico", "Particular", "PARTICULAR"}));
    }

    void selection()
    {
        Table t;
        QVERIFY(t.open());
        QSignalSpy changed(t.controller.get(), &Controller::selectionChanged);
        t.controller->setSelected(t.row(3), true);
        t.controller->setSelected(t.row(1), true);
        t.controller->setSelected(t.controller->all().at(3), true);   // no id: not selectable
        QCOMPARE(t.controller->selection(), (QList<int>{3, 1}));
        // Two signals for three calls: the refused row announces no change.
        QCOMPARE(changed.count(), 2);

        // Hidden by a filter, still selected.
        t.controller->setOrigemFilter(QStringLiteral("UNIMED"));
        QCOMPARE(t.controller->selection(), (QList<int>{3, 1}));
        QVERIFY(!t.controller->allShownSelected());
        // The heading box selects the shown rows only, in their order…
        t.controller->toggleAllShown();
        // Row 1 was already selected and keeps its place; only 4 is appended. Row 3 is hidden by
        // the filter and is left alone.
        QCOMPARE(t.controller->selection(), (QList<int>{3, 1, 4}));
        QVERIFY(t.controller->allShownSelected());
        // …and clears them alone when all are selected.
        t.controller->toggleAllShown();
        QCOMPARE(t.controller->selection(), (QList<int>{3}));
        // A view of only the row without id has nothing to select.
        t.controller->setOrigemFilter(std::nullopt);
        t.controller->setCodigoFilter(QStringLiteral("x1"));
        // With no selectable row in view the answer has to be false, although "all of none" would
        // be true in logic; otherwise the heading box would appear ticked over an empty choice.
        QVERIFY(!t.controller->allShownSelected());
        t.controller->toggleAllShown();
        QCOMPARE(t.controller->selection(), (QList<int>{3}));
        t.controller->clearSelection();
        QVERIFY(t.controller->selection().isEmpty());
    }

    // Runs mergeSaved() on six rows, the fixture and a twin of row 2 at the end. Editing replaces
    // the first row with the same id in its place, adding appends, and each case confirms once.
    void mergeOfASavedRow_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("id");
        QTest::addColumn<QList<int>>("all");
        QTest::addColumn<QString>("confirmation");
        QTest::newRow("edited") << true << 2 << QList<int>{1, 2, 3, 0, 4, 2} << "Procedimento atualizado com sucesso!";
        // An edit whose id is no longer in the list changes nothing: the row is not appended, yet
        // the save is still confirmed as an update.
        QTest::newRow("edited, gone meanwhile") << true << 99 << QList<int>{1, 2, 3, 0, 4, 2}
                                               << "Procedimento atualizado com sucesso!";
        QTest::newRow("added") << false << 50 << QList<int>{1, 2, 3, 0, 4, 2, 50}
                               << "Procedimento adicionado com sucesso!";
    }
    void mergeOfASavedRow()
    {
        QFETCH(bool, editing);
        QFETCH(int, id);
        QFETCH(QList<int>, all);
        QFETCH(QString, confirmation);
        Table t;
        QVERIFY(t.open());
        // A second row with id 2 at the end: only the first one is replaced.
        ProcedimentoDesconto twin = t.row(2);
        twin.procedimentoNome = QStringLiteral("Gêmea");
        t.controller->mergeSaved(twin, false);
        // Both the twin "Gêmea" and the saved "Audiometria Tonal" contain an a and pass this
        // filter, so the added row 50 can be expected among the shown rows.
        t.controller->setNomeFilter(QStringLiteral("a"));

        // Created after the twin was merged, because that merge is an addition of its own and
        // would otherwise be counted.
        QSignalSpy said(t.controller.get(), &Controller::feedback);
        ProcedimentoDesconto saved = t.row(2);
        saved.id = id;
        saved.procedimentoNome = QStringLiteral("Audiometria Tonal");
        t.controller->mergeSaved(saved, editing);
        QCOMPARE(ids(t.controller->all()), all);
        QCOMPARE(said.count(), 1);
        QCOMPARE(said.at(0).at(0).value<Feedback>(), (Feedback{confirmation, Feedback::Success}));
        QCOMPARE(t.controller->all().at(5).procedimentoNome, u"Gêmea"_qs);
        // Only the first data row replaces anything. With id 99, or when adding, index 1 must
        // still hold the original "audiometria".
        const bool replaced = editing && id == 2;
        QCOMPARE(t.controller->all().at(1).procedimentoNome,
                 replaced ? u"Audiometria Tonal"_qs : u"audiometria"_qs);
        // Filtered and sorted again by code.
        QList<int> shown;
        for (const ProcedimentoDesconto &row : t.controller->shown())
            shown.append(row.id.value_or(0));
        QVERIFY(std::is_sorted(t.controller->shown().begin(), t.controller->shown().end(),
                               [](const auto &a, const auto &b) { return a.codigo < b.codigo; }));
        QCOMPARE(shown.contains(50), !editing);
    }

    // A status of 0 is this test's own mark for a dropped connection. In both failing cases the
    // rows and the selection stay as they were; only a successful deletion takes the row out of
    // both.
    void deletion_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<int>>("all");
        QTest::addColumn<QList<int>>("selection");
        QTest::addColumn<Feedback>("said");
        QTest::newRow("deleted") << 200 << QList<int>{1, 3, 0, 4} << QList<int>{4}
                                 << Feedback{QStringLiteral("Procedimento excluído com sucesso!"), Feedback::Success};
        QTest::newRow("refused") << 400 << QList<int>{1, 2, 3, 0, 4} << QList<int>{2, 4}
                                 << Feedback{QStringLiteral("Erro: Erro 400: Em uso."), Feedback::Error};
        // Just the start of the message is given here, since the connection error's own wording
        // follows it; that is why deletion() compares with startsWith().
        QTest::newRow("no connection") << 0 << QList<int>{1, 2, 3, 0, 4} << QList<int>{2, 4}
                                       << Feedback{QStringLiteral("Erro: Erro de conexão: "), Feedback::Error};
    }
    void deletion()
    {
        QFETCH(int, status);
        QFETCH(QList<int>, all);
        QFETCH(QList<int>, selection);
        QFETCH(Feedback, said);
        Table t;
        QVERIFY(t.open());
        // Rows 2 and 4 are both selected so that the test can tell removing the deleted id from
        // clearing the whole selection.
        t.controller->setSelected(t.row(2), true);
        t.controller->setSelected(t.row(4), true);
        const QString path = kRows + QStringLiteral("/2");
        t.s.backend.on("DELETE", path,
                       status == 0 ? FakeReply::drop() : FakeReply::json(status, R"({"message":"Em uso."})"));
        QSignalSpy feedback(t.controller.get(), &Controller::feedback);
        t.controller->deleteRow(t.row(2));
        // Feedback marks the end of the call, whether it succeeded or failed, so the rows and the
        // selection are read only after this wait.
        QTRY_COMPARE(feedback.count(), 1);
        const Feedback got = feedback.at(0).at(0).value<Feedback>();
        QCOMPARE(got.kind, said.kind);
        QVERIFY2(got.text.startsWith(said.text), qPrintable(got.text));
        QCOMPARE(ids(t.controller->all()), all);
        QCOMPARE(t.controller->selection(), selection);
        // (Qt sends an idempotent request again once when the connection drops.)
        QVERIFY(t.s.backend.requestCount("DELETE", path) >= 1);
    }

    void aRowWithoutIdIsNeverDeleted()
    {
        Table t;
        QVERIFY(t.open());
        NetworkWatch network;
        // A request would start at once, before the call returns.
        t.controller->deleteRow(t.row(1));
        // Deleting a row that has an id comes first to show that the watch does notice a request;
        // without this, an unchanged count for the row without id would prove nothing.
        QCOMPARE(network.started(), 1);
        t.controller->deleteRow(t.controller->all().at(3));
        QCOMPARE(network.started(), 1);
        // The count at the backend is read only when the network is idle, so that the request for
        // row 1 has arrived there.
        QTRY_VERIFY(network.idle());
        QCOMPARE(t.s.backend.requestCount("DELETE", kRows + QStringLiteral("/1")), 1);
    }

    void firstLoadFailureStays()
    {
        // Does not use Table, whose open() waits for Loaded and would count this outcome as a
        // failed start. The profile is declared before the controller here as well, so that it
        // outlives it.
        SignedInProfile s;
        QVERIFY(s.start());
        s.backend.on("GET", kRows, FakeReply::json(500, R"({"message":"x"})"));
        Controller controller(&s.profiles);
        controller.load();
        QTRY_COMPARE(controller.state(), Controller::State::Failed);
        // The status comes from the reply but the text is fixed: the backend's own message "x"
        // does not appear.
        QCOMPARE(controller.error(), u"Erro 500: Falha ao carregar procedimentos de desconto."_qs);
    }

    // A later load shows every row in the backend's order although filters
    // are set; a failed one keeps the rows and says so quietly.
    void laterLoads()
    {
        Table t;
        QVERIFY(t.open());
        t.controller->setOrigemFilter(QStringLiteral("UNIMED"));
        // Neither new row has an origin, so the "UNIMED" filter would hide both. Seeing 8 and 7,
        // in that order, shows that the reload neither filtered nor sorted them.
        t.s.backend.on("GET", kRows, FakeReply::json(200, R"([{"id":8,"procedimento_nome":"Nova"},{"id":7}])"));
        QSignalSpy state(t.controller.get(), &Controller::stateChanged);
        t.controller->reloadRows();
        QTRY_COMPARE(ids(t.controller->shown()), (QList<int>{8, 7}));
        QCOMPARE(t.controller->origemFilter(), std::optional<QString>(u"UNIMED"_qs));
        // The state never left Loaded during the reload, so anything that reacts to stateChanged
        // is not disturbed.
        QCOMPARE(state.count(), 0);

        t.s.backend.on("GET", kRows, FakeReply::json(500, "{}"));
        QSignalSpy feedback(t.controller.get(), &Controller::feedback);
        t.controller->reloadRows();
        QTRY_COMPARE(feedback.count(), 1);
        // A warning and not the Failed state: unlike a first load, there are rows to go on
        // showing.
        QCOMPARE(feedback.at(0).at(0).value<Feedback>().kind, Feedback::Warning);
        QCOMPARE(ids(t.controller->all()), (QList<int>{8, 7}));
        QCOMPARE(t.controller->state(), Controller::State::Loaded);
    }

    void postersEdit_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("edits");
        QTest::newRow("admin") << "admin" << true;
        QTest::newRow("coordenador") << "coordenador" << true;
        QTest::newRow("colaborador") << "colaborador" << false;
    }
    void postersEdit()
    {
        QFETCH(QString, role);
        QFETCH(bool, edits);
        Table t;
        // The role is read from the stored profile, so it has to be chosen before the controller
        // is created; open() takes it as its argument for that reason.
        QVERIFY(t.open(SignedIn::profile(role)));
        QCOMPARE(t.controller->canEdit(), edits);
        QCOMPARE(t.controller->userId(), std::optional<int>(7));
    }
};

// Starts a QCoreApplication, whose event loop the network and the waits need, without a display.
// The class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_GUILESS_MAIN(TabelaPrecosDescontoControllerTest)
#include "test_tabela_precos_desconto_controller.moc"
