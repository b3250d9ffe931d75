// The plan catalogue's rules without widgets: the search over accent-free
// names, the origin it pushes into the price table, the loads and the
// deletion of a plan.

#include "support/signed_in.h"

#include "controllers/plans/convenio_catalogue_controller.h"
#include "controllers/prices/tabela_precos_desconto_controller.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using Controller = ConvenioCatalogueController;

// Both paths are answered by the fake backend. The tests also count GETs on the first one to tell
// how many loads were made.
const QString kPlans = QStringLiteral("/api/convenios");
const QString kRows = QStringLiteral("/api/procedimentos-desconto");

// Two names here differ only in case and accent, so a search that ignores both has to return the
// pair. The order matters as well, since the expected lists below follow it.
const QByteArray kPlanReply = R"([
  {"id":"unimed-litoral","name":"Unimed Litoral"},
  {"id":"saude-total","name":"SAUDE TOTAL"},
  {"id":"saude-total-2","name":"Saúde Total"},
  {"id":"vida","name":"Vida Mais"}
])";

// Origins: one in capitals, one with an accent.
const QByteArray kRowReply = R"([
  {"id":1,"codigo":"1","procedimento_nome":"Consulta","origem_tabela":"UNIMED","plano":"Estilo",
   "preco_avista_pix":100,"preco_cartao":110,"condicoes_pagamento":"Pix"},
  {"id":2,"codigo":"2","procedimento_nome":"Exame","origem_tabela":"Saúde Total","plano":"Clássico",
   "preco_avista_pix":80,"preco_cartao":90,"condicoes_pagamento":"Pix"}
])";

// Keeps the order of the plans, so comparing the result checks their sequence as well as which
// plans are there.
QStringList names(const QList<Convenio> &plans)
{
    QStringList out;
    for (const Convenio &plan : plans)
        out << plan.name;
    return out;
}

// The table is built on s.profiles, so s is declared first and is destroyed last.
struct Catalogue {
    SignedInProfile s;
    std::unique_ptr<Controller> controller;
    std::unique_ptr<TabelaPrecosDescontoController> table;

    // Replies are registered before the controller exists because its construction already starts
    // the first load; there is no refresh() here. That load is the first of the GETs counted in
    // later tests. A timeout returns false, so callers wrap this in QVERIFY.
    bool open()
    {
        if (!s.start(SignedIn::profile(QStringLiteral("admin"))))
            return false;
        s.backend.on("GET", kPlans, FakeReply::json(200, kPlanReply));
        s.backend.on("GET", kRows, FakeReply::json(200, kRowReply));
        controller = std::make_unique<Controller>();
        return QTest::qWaitFor([this] { return controller->state() == Controller::State::Loaded; }, TestWait::boundMs);
    }
    // Call it after open(), which registers the reply for the rows. It waits for both origins
    // because the search can only push an origin the table already knows.
    bool withTable()
    {
        table = std::make_unique<TabelaPrecosDescontoController>(&s.profiles);
        table->load();
        controller->setPriceTable(table.get());
        return QTest::qWaitFor([this] { return table->getUniqueOrigens().size() == 2; }, TestWait::boundMs);
    }
};

} // namespace

class ConvenioCatalogueControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void searchShowsPlansAndPushesTheOriginThatEqualsIt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("origin");   // "" : the table's filter cleared
        QTest::newRow("an origin in capitals") << "unimed" << QStringList{"Unimed Litoral"} << "UNIMED";
        QTest::newRow("typed in any case") << "UNIMED" << QStringList{"Unimed Litoral"} << "UNIMED";
        // With the extra letter the text is in no plan name and equals no origin, so the list
        // empties and the filter goes too.
        QTest::newRow("one more letter") << "unimedx" << QStringList{} << "";
        // A plan needs only to contain the text, but an origin has to equal it: "unim" finds
        // Unimed Litoral and still does not select UNIMED.
        QTest::newRow("part of it") << "unim" << QStringList{"Unimed Litoral"} << "";
        // The typed text loses its accent and so matches both spellings of the plan. The origin
        // "Saúde Total" is compared with its accent on, differs from "saude total", and the filter
        // is cleared.
        QTest::newRow("accents on neither side, origin keeps its own")
            << "saúde total" << QStringList{"SAUDE TOTAL", "Saúde Total"} << "";
        // The trailing space is part of the search: "vida " matches because "Vida Mais" has a
        // space at that place.
        QTest::newRow("not trimmed") << "vida " << QStringList{"Vida Mais"} << "";
        QTest::newRow("empty") << "" << QStringList{"Unimed Litoral", "SAUDE TOTAL", "Saúde Total", "Vida Mais"}
                               << "";
    }
    void searchShowsPlansAndPushesTheOriginThatEqualsIt()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        QFETCH(QString, origin);
        Catalogue c;
        QVERIFY(c.open());
        QVERIFY(c.withTable());
        // Without it, the rows that expect no origin would pass even if the search never touched
        // the filter.
        c.table->setOrigemFilter(QStringLiteral("Saúde Total"));   // a filter standing before the search

        c.controller->setSearchText(text);
        QCOMPARE(names(c.controller->shown()), shown);
        QCOMPARE(c.controller->showsPriceTable(), !shown.isEmpty());
        // No filter is std::nullopt, not an empty string, so the empty text of the data row is
        // translated before the comparison.
        QCOMPARE(c.table->origemFilter(), origin.isEmpty() ? std::nullopt : std::optional<QString>(origin));
    }

    void withoutATableNothingIsPushed()
    {
        Catalogue c;
        QVERIFY(c.open());
        QVERIFY(c.withTable());
        c.table->setOrigemFilter(QStringLiteral("UNIMED"));
        // The table is attached first and then taken away, so this covers detaching. "xyz" matches
        // no plan and would clear the filter of an attached table; UNIMED staying in place shows
        // that the link is cut.
        c.controller->setPriceTable(nullptr);
        c.controller->setSearchText(QStringLiteral("xyz"));
        QVERIFY(c.controller->shown().isEmpty());
        QCOMPARE(c.table->origemFilter(), std::optional<QString>(QStringLiteral("UNIMED")));
    }

    void aLoadShowsEveryPlanWhateverTheSearch()
    {
        Catalogue c;
        QVERIFY(c.open());
        c.controller->setSearchText(QStringLiteral("vida"));
        QCOMPARE(c.controller->shown().size(), 1);
        c.controller->refresh();
        // The state changes inside refresh() itself. The wait below therefore cannot be satisfied
        // by the Loaded state left over from open().
        QCOMPARE(c.controller->state(), Controller::State::Loading);
        QTRY_COMPARE(c.controller->state(), Controller::State::Loaded);
        // The load puts all four plans back on show without applying the search again, while the
        // search text itself stays "vida".
        QCOMPARE(c.controller->shown().size(), 4);
        QCOMPARE(c.controller->searchText(), QStringLiteral("vida"));
        QCOMPARE(c.s.backend.requestCount("GET", kPlans), 2);
    }

    void aFailedLoadShowsItsErrorUntilTheNext()
    {
        Catalogue c;
        QVERIFY(c.open());
        // Registering the same path again changes the answer for the requests that follow, so
        // open() succeeds and only the refresh fails.
        c.s.backend.on("GET", kPlans, FakeReply::json(500, R"({"message":"banco fora do ar"})"));
        c.controller->refresh();
        QTRY_COMPARE(c.controller->state(), Controller::State::Failed);
        QCOMPARE(c.controller->message(),
                 QStringLiteral("Erro ao carregar dados: Erro de conexão: Erro 500: Falha ao carregar convênios."));
        QVERIFY(!c.controller->showsPriceTable());
        QCOMPARE(c.controller->all().size(), 4);   // the lists stay

        c.s.backend.on("GET", kPlans, FakeReply::json(200, R"([{"id":"a","name":"A"}])"));
        c.controller->refresh();
        QTRY_COMPARE(c.controller->state(), Controller::State::Loaded);
        QCOMPARE(c.controller->message(), QString());
        QCOMPARE(names(c.controller->shown()), QStringList{"A"});
    }

    void anOvertakenLoadIsDropped()
    {
        Catalogue c;
        QVERIFY(c.open());
        c.s.backend.hold("GET", kPlans);
        c.controller->refresh();
        // The request must have reached the backend before holding is switched off, or it would be
        // answered straight away and nothing would be overtaken.
        QTRY_COMPARE(c.s.backend.heldCount(), 1);
        c.s.backend.hold("GET", kPlans, false);
        c.s.backend.on("GET", kPlans, FakeReply::json(200, R"([{"id":"b","name":"B"}])"));
        c.controller->refresh();
        QTRY_COMPARE(c.controller->state(), Controller::State::Loaded);
        c.s.backend.release();
        QTest::qWait(100);   // nothing to wait for: the old reply must change nothing
        QCOMPARE(names(c.controller->all()), QStringList{"B"});
    }

    void deletion_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("loads");
        // The last column counts GETs of the plan list: one from open(), and a second only when
        // the deletion is accepted.
        QTest::newRow("accepted") << 200 << "Convênio excluído com sucesso!" << 2;
        QTest::newRow("refused") << 403 << "Falha ao excluir: Erro 403: Acesso negado." << 1;
    }
    void deletion()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(int, loads);
        Catalogue c;
        QVERIFY(c.open());
        c.s.backend.on("DELETE", QStringLiteral("/api/convenios/unimed-litoral"),
                       FakeReply::json(status, status == 200 ? R"({"message":"ok"})" : R"({"message":"Acesso negado."})"));
        QSignalSpy said(c.controller.get(), &Controller::feedback);
        // Whether a reload is under way as the message goes out.
        QList<bool> reloading;
        // The spy keeps only the signal's arguments, so the state at the moment of the signal is
        // recorded here.
        connect(c.controller.get(), &Controller::feedback, this,
                [&] { reloading << (c.controller->state() == Controller::State::Loading); });
        c.controller->deleteConvenio(c.controller->all().constFirst());
        QTRY_COMPARE(said.size(), 1);
        const auto feedback = said.constFirst().constFirst().value<Feedback>();
        QCOMPARE(feedback.text, message);
        QCOMPARE(feedback.kind, status == 200 ? Feedback::Success : Feedback::Error);
        // An accepted deletion starts the reload before it reports success; a refused one reports
        // without loading.
        QCOMPARE(reloading, QList<bool>{loads == 2});
        // The reload's request reaches the backend on a later turn of the event loop.
        QTRY_COMPARE(c.s.backend.requestCount("GET", kPlans), loads);
        QTRY_COMPARE(c.controller->state(), Controller::State::Loaded);
        // The fake backend still lists the deleted plan, so four plans come back after the reload
        // too. What is shown is the backend's answer.
        QCOMPARE(c.controller->all().size(), 4);
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
QTEST_MAIN(ConvenioCatalogueControllerTest)
#include "test_convenio_catalogue_controller.moc"
