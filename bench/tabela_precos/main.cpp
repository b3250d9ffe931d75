// The discounted price table with 5,000 rows. Measures, over several runs
// (min / median / max):
//   decode        the reply's bytes to the 5,000 rows
//   reply→shown   from the decoded rows handed to the table until the table
//                 holds them all and its visible part is painted
//   load→shown    the same from the table's creation (request over loopback
//                 and decoding included)
//   keystroke     one more letter in the name filter: the filter over all
//                 rows, the sort, the model and the visible part painted
//   scroll stall  the longest wheel step while scrolling top to bottom
//   memory        the resident memory the table adds once painted, at 5,000
//                 rows and at 500 (a list that keeps only what is seen grows
//                 far less than tenfold)
// Run by hand (QT_QPA_PLATFORM=offscreen works); never part of CTest.

#include "list_bench.h"
#include "support/fake_backend.h"
#include "support/test_env.h"

#include "controllers/prices/tabela_precos_desconto_controller.h"
#include "providers/user_profile_provider.h"
#include "services/http_client.h"
#include "widgets/prices/tabela_precos_desconto.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollArea>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QStringList kNames{QStringLiteral("Consulta Otorrinolaringológica"), QStringLiteral("Audiometria Tonal"),
                         QStringLiteral("Nasofibrolaringoscopia"), QStringLiteral("Imitanciometria"),
                         QStringLiteral("Videonistagmografia"), QStringLiteral("Lavagem Otológica"),
                         QStringLiteral("Cauterização Nasal"), QStringLiteral("Teste de Processamento Auditivo")};
const QStringList kOrigins{QStringLiteral("Tabela Própria"), QStringLiteral("UNIMED"), QStringLiteral("Saúde Vitória"),
                           QStringLiteral("Plena Assistência"), QStringLiteral("Vida Mais")};
const QStringList kPlans{QStringLiteral("Particular"), QStringLiteral("Unimed Estilo"), QStringLiteral("Essencial"),
                         QStringLiteral("Clássico"), QStringLiteral("Executivo")};

QByteArray priceRows(int count)
{
    Json rows = Json::array();
    for (int i = 1; i <= count; ++i) {
        Json row = Json::object();
        row["id"] = i;
        row["codigo"] = stdstr(QString::number(40101000 + i * 7 % 9973));
        row["procedimento_nome"] = stdstr(kNames.at(i % kNames.size()) + QStringLiteral(" %1").arg(i));
        row["origem_tabela"] = stdstr(kOrigins.at(i % kOrigins.size()));
        row["plano"] = stdstr(kPlans.at(i / 3 % kPlans.size()));
        if (i % 4 == 0)
            row["preco_avista_pix"] = stdstr(QString::number(80 + i % 400) + QStringLiteral(".50"));
        else
            row["preco_avista_pix"] = 80.0 + i % 400;
        row["preco_cartao"] = 90.0 + i % 450;
        row["condicoes_pagamento"] = i % 2 ? "Pix com 5% de desconto" : "Em até 3x no cartão";
        if (i % 5)
            row["data_vigencia"] = i % 3 ? "2025-07-15" : "Mon, 03 Feb 2025 00:00:00 GMT";
        rows.push_back(std::move(row));
    }
    return QByteArray::fromStdString(rows.dump());
}

using ListBench::ms;

using ListBench::settle;

} // namespace

// The table loaded with `count` rows and painted in a scrolling page; the
// figures of that run go to the lists given.
struct Figures {
    std::vector<double> fromReply, fromLoad, keystroke, stall, memoryKiB;
};

bool measure(UserProfileProvider &profiles, int count, Figures &out, bool full)
{
    settle();
    const double floorKiB = ListBench::residentKiB();
    QScrollArea page;
    page.setWidgetResizable(true);
    page.resize(1600, 1000);
    page.show();
    QElapsedTimer total;
    total.start();
    auto *table = new TabelaPrecosDesconto(&profiles);
    page.setWidget(table);
    QElapsedTimer afterReply;
    double shown = -1;
    // Connected before the table's own handlers: the rows are decoded.
    QObject::connect(table->controller(), &TabelaPrecosDescontoController::rowsChanged, table,
                     [&] { afterReply.start(); });
    // Connected after them: the model holds the rows.
    QObject::connect(table->controller(), &TabelaPrecosDescontoController::shownChanged, table, [&] {
        if (shown >= 0 || !afterReply.isValid())
            return;
        table->table()->viewport()->repaint();
        shown = ms(afterReply);
    });
    if (!ListBench::waitFor([&] { return shown >= 0; }, 60000) || table->model()->rowCount() != count + 1) {
        std::fprintf(stderr, "the table did not show its %d rows\n", count);
        return false;
    }
    out.memoryKiB.push_back(ListBench::residentKiB() - floorKiB);
    if (!full)
        return true;
    out.fromReply.push_back(shown);
    out.fromLoad.push_back(ms(total));

    // The table grows to its rows inside the page, which scrolls.
    const double stall = ListBench::wheelScrollStall(&page);
    if (stall < 0) {
        std::fprintf(stderr, "the wheel did not scroll the page to its end\n");
        return false;
    }
    out.stall.push_back(stall);

    // "tonal 1" after "tonal ": one more letter.
    QLineEdit *name = table->filterField(PriceRows::Column::Nome);
    name->setText(QStringLiteral("tonal "));
    QElapsedTimer key;
    key.start();
    name->setText(QStringLiteral("tonal 1"));
    table->table()->viewport()->repaint();
    out.keystroke.push_back(ms(key));
    const int rows = table->model()->rowCount() - 1;
    if (rows == 0 || rows == count) {
        std::fprintf(stderr, "the filter kept %d of %d rows\n", rows, count);
        return false;
    }
    return true;
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    TestStores::install();
    constexpr int count = 5000;
    const QByteArray reply = priceRows(count);
    const QByteArray tenth = priceRows(count / 10);

    FakeBackend backend;
    if (!backend.start())
        return 1;

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    Figures large, small;
    std::vector<double> decode;
    UserProfileProvider profiles;
    // A first table warms the caches (fonts, styles) that every later one finds.
    backend.on("GET", QStringLiteral("/api/procedimentos-desconto"), FakeReply::json(200, tenth));
    Figures warm;
    if (!measure(profiles, count / 10, warm, false))
        std::abort();
    for (int i = 0; i < runs; ++i) {
        backend.on("GET", QStringLiteral("/api/procedimentos-desconto"), FakeReply::json(200, tenth));
        if (!measure(profiles, count / 10, small, false))
            std::abort();
        backend.on("GET", QStringLiteral("/api/procedimentos-desconto"), FakeReply::json(200, reply));
        if (!measure(profiles, count, large, true))
            std::abort();

        QElapsedTimer decodeTimer;
        decodeTimer.start();
        int decoded = 0;
        for (const Json &row : parseJsonUtf8(reply))
            decoded += ProcedimentoDesconto::fromJson(row).id.has_value();
        decode.push_back(ms(decodeTimer));
        if (decoded != count)
            std::abort();
    }
    std::printf("%d price rows (%lld bytes of reply); %d runs\n", count, static_cast<long long>(reply.size()), runs);
    ListBench::printHeading();
    ListBench::print("decode", decode);
    ListBench::print("reply→shown", large.fromReply);
    ListBench::print("load→shown", large.fromLoad);
    ListBench::print("keystroke", large.keystroke);
    ListBench::print("scroll stall", large.stall);
    ListBench::print("memory, 5000 rows", large.memoryKiB, "KiB");
    ListBench::print("memory, 500 rows", small.memoryKiB, "KiB");
    return 0;
}
