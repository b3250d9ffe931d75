// The procedures tab with 300 procedures (all in one category, the worst
// case) and 5,000 price rows, every procedure matched by some of them.
// Measures, as medians of several runs:
//   load→shown    from the tab's creation until its entries are laid out and
//                 painted (both requests over loopback, decoding included)
//   keystroke     one more letter in the search: the filter, the price
//                 matching of the listed procedures, the list card rebuilt,
//                 laid out and painted
//   keystroke all a search that lists all 300 again (the heaviest rebuild)
// Run by hand (QT_QPA_PLATFORM=offscreen works); never part of CTest.

#include "support/fake_backend.h"
#include "support/test_env.h"

#include "controllers/procedures/procedimentos_controller.h"
#include "providers/user_profile_provider.h"
#include "widgets/procedures/procedimentos_section.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QStringList kNames{QStringLiteral("Audiometria Tonal"), QStringLiteral("Nasofibrolaringoscopia"),
                         QStringLiteral("Imitanciometria"), QStringLiteral("Videonistagmografia"),
                         QStringLiteral("Lavagem Otológica"), QStringLiteral("Cauterização Nasal")};
const QStringList kOrigins{QStringLiteral("Tabela Própria"), QStringLiteral("UNIMED"), QStringLiteral("Saúde Vitória"),
                           QStringLiteral("Plena Assistência")};

QString title(int i) { return kNames.at(i % kNames.size()) + QStringLiteral(" %1").arg(i); }

QByteArray procedures()
{
    Json list = Json::array();
    for (int i = 1; i <= 300; ++i) {
        Json p = Json::object();
        p["id"] = i;
        p["category"] = "Consultas";
        p["title"] = stdstr(title(i));
        p["description"] = "Exame realizado no consultório, com laudo entregue em até dois dias úteis.";
        p["details"] = R"({"Duração":"30 minutos","Preparo":"Nenhum"})";
        list.push_back(std::move(p));
    }
    return QByteArray::fromStdString(list.dump());
}

QByteArray priceRows()
{
    Json rows = Json::array();
    for (int i = 1; i <= 5000; ++i) {
        Json row = Json::object();
        row["id"] = i;
        row["codigo"] = stdstr(QString::number(40101000 + i));
        row["procedimento_nome"] = stdstr(title(i % 300 + 1).toUpper());
        row["origem_tabela"] = stdstr(kOrigins.at(i / 300 % kOrigins.size()));
        row["plano"] = i % 2 ? "Particular" : "Unimed Estilo";
        row["preco_avista_pix"] = 80.0 + i % 400;
        row["preco_cartao"] = 90.0 + i % 450;
        row["condicoes_pagamento"] = "Pix com 5% de desconto";
        rows.push_back(std::move(row));
    }
    return QByteArray::fromStdString(rows.dump());
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

// Lays out and paints what is shown now.
void settle(QWidget *page)
{
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    page->repaint();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    TestStores::install();

    FakeBackend backend;
    if (!backend.start())
        return 1;
    backend.on("GET", QStringLiteral("/api/procedimentos-gerais"), FakeReply::json(200, procedures()));
    backend.on("GET", QStringLiteral("/api/procedimentos-desconto"), FakeReply::json(200, priceRows()));

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<double> fromLoad, keystroke, keystrokeAll;
    UserProfileProvider profiles;
    for (int i = 0; i < runs; ++i) {
        QScrollArea page;
        page.setWidgetResizable(true);
        page.resize(1300, 1000);
        page.show();
        QElapsedTimer total;
        total.start();
        auto *section = new ProcedimentosSection(&profiles);
        page.setWidget(section);
        if (!QTest::qWaitFor([&] { return section->entryCount() == 300; }, 60000))
            std::abort();
        settle(&page);
        fromLoad.push_back(ms(total));

        QLineEdit *search = section->searchField();
        search->setText(QStringLiteral("tonal "));
        settle(&page);
        QElapsedTimer key;
        key.start();
        search->setText(QStringLiteral("tonal 1"));
        settle(&page);
        keystroke.push_back(ms(key));
        const qsizetype shown = section->entryCount();
        if (shown == 0 || shown == 300)
            std::abort();

        QElapsedTimer all;
        all.start();
        search->setText(QString());
        settle(&page);
        keystrokeAll.push_back(ms(all));
        if (section->entryCount() != 300)
            std::abort();
    }
    std::printf("300 procedures, 5000 price rows; medians of %d runs\n", runs);
    std::printf("%-15s %9.2f ms\n", "load→shown", median(fromLoad));
    std::printf("%-15s %9.2f ms\n", "keystroke", median(keystroke));
    std::printf("%-15s %9.2f ms\n", "keystroke all", median(keystrokeAll));
    return 0;
}
