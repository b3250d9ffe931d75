// The duty schedule view with a large schedule: 50 units × 5 weekdays × 6
// slots × 4 doctors (plus a weekend rota per unit). Measures, as medians of
// several runs:
//   parse     nlohmann parsing the reply's bytes alone
//   decode    bytes to the schedule set as the client reads it
//   load      a new view until its first unit is on screen (request over
//             loopback, decoding both replies, filters and first unit card)
//   all units choosing the other 49 units one after the other
//   last unit choosing the 50th unit when 49 are shown
//   search    a search text that every doctor matches (all 6000 entries)
// and prints each against `parse`. Run by hand (QT_QPA_PLATFORM=offscreen
// works); never part of CTest.

#include "list_bench.h"
#include "support/fake_backend.h"
#include "support/test_env.h"

#include "models/schedule/escala_medica_model.h"
#include "services/http_client.h"
#include "widgets/schedule/escala_medica_view.h"
#include "widgets/schedule/schedule_widgets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kSlots{"07h00-09h00", "09h00-11h00", "11h00-13h00",
                                      "13h00-15h00", "15h00-17h00", "17h00-19h00"};
const std::vector<std::string> kNames{"Helena Vasconcelos Prado", "Roberto Almeida Fontes", "Mariana Coutinho Leal",
                                      "André Luiz Bittencourt", "Patrícia Gomes da Silva", "João Sampaio Guimarães",
                                      "Luíza Campos Figueiredo", "Marcelo Azevedo Pacheco"};

QByteArray scheduleReply(int units)
{
    Json set = Json::object();
    int n = 0;
    for (int id = 1; id <= units; ++id) {
        Json cells = Json::object();
        for (int day = 1; day <= 5; ++day)
            for (const std::string &slot : kSlots) {
                Json doctors = Json::array();
                for (int d = 0; d < 4; ++d, ++n) {
                    Json e = {{"name", kNames[size_t(n) % kNames.size()]}, {"HorarioInicioFim", nullptr},
                              {"notes", nullptr}, {"horarioId", nullptr}};
                    if (n % 3 == 0)
                        e["HorarioInicioFim"] = "08:00-12:00";
                    if (n % 5 == 0)
                        e["notes"] = "Plantão de sobreaviso";
                    doctors.push_back(std::move(e));
                }
                cells[std::to_string(day) + "-" + slot] = std::move(doctors);
            }
        Json rows = Json::array();
        for (int week = 1; week <= 5; ++week)
            rows.push_back(Json::array({std::to_string(week) + "º", Json::array({{{"name", kNames[0]}}}),
                                        Json::array({{{"name", kNames[1]}}})}));
        set["unidade_" + std::to_string(51 - id)] = {
            {"id", id},
            {"title", "Unidade " + std::to_string(id)},
            {"weekdays", {"Segunda", "Terça", "Quarta", "Quinta", "Sexta"}},
            {"timeSlots", kSlots},
            {"schedule", std::move(cells)},
            {"weekendSchedule",
             {{"title", "Plantões de Fim de Semana"}, {"headers", {"Semana", "Sábado", "Domingo"}}, {"rows", rows}}}};
    }
    return encodeJson(set);
}

const QByteArray kShiftChanges = R"({"Dezembro 2026": [{"id": 1, "date": "02/12/2026", "unit": "Unidade 1",
  "time": "07h00-09h00", "from": "Ana Lima", "to": "Bruno Dias"}]})";

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double timeMs(const std::function<void()> &run)
{
    QElapsedTimer t;
    t.start();
    run();
    return double(t.nsecsElapsed()) / 1e6;
}

EscalaWidgets::ChoiceChip *chip(QWidget *root, const QString &text)
{
    for (auto *c : root->findChildren<EscalaWidgets::ChoiceChip *>())
        if (c->text() == text)
            return c;
    return nullptr;
}

// Deletes what was discarded and lets the window lay out and paint.
void settle(QWidget *window)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    window->repaint();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    TestStores::install();
    const QByteArray reply = scheduleReply(50);

    FakeBackend backend;
    if (!backend.start())
        return 1;
    backend.on("GET", "/api/escala-medica/schedules/all", FakeReply::json(200, reply));
    backend.on("GET", "/api/escala-medica/shift-changes", FakeReply::json(200, kShiftChanges));

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<double> parse, decode, load, allUnits, lastUnit, search;
    for (int i = 0; i < runs; ++i) {
        parse.push_back(timeMs([&] {
            Json json = Json::parse(reply.cbegin(), reply.cend());
            if (json.size() != 50)
                std::abort();
        }));
        decode.push_back(timeMs([&] {
            if (UnitSchedule::parseScheduleSet(parseJsonUtf8(reply)).size() != 50)
                std::abort();
        }));
    }
    const QDateTime now(QDate(2026, 12, 15), QTime(10, 0));
    for (int i = 0; i < runs; ++i) {
        QWidget host;
        host.resize(1400, 900);
        host.show();
        EscalaMedicaView *view = nullptr;
        load.push_back(timeMs([&] {
            view = new EscalaMedicaView(MonthlyTheme::forMonth(3), [now] { return now; }, &host);
            if (!ListBench::waitFor([&] { return !view->isLoading(); }, 30000))
                std::abort();
            settle(&host);
        }));
        const ScheduleSet &set = view->schedules();
        allUnits.push_back(timeMs([&] {
            for (qsizetype u = 1; u + 1 < set.size(); ++u) {
                chip(view, set.at(u).second.title)->click();
                settle(&host);
            }
        }));
        lastUnit.push_back(timeMs([&] {
            chip(view, set.at(set.size() - 1).second.title)->click();
            settle(&host);
        }));
        search.push_back(timeMs([&] {
            view->searchField()->setText(QStringLiteral("a"));
            settle(&host);
        }));
    }

    const double base = median(parse);
    auto row = [&](const char *name, const std::vector<double> &v) {
        std::printf("%-10s %9.2f ms  %7.1f × parse\n", name, median(v), median(v) / base);
    };
    std::printf("reply: %lld bytes, 50 units × 5 days × 6 slots × 4 doctors; medians of %d runs\n",
                static_cast<long long>(reply.size()), runs);
    row("parse", parse);
    row("decode", decode);
    row("load", load);
    row("all units", allUnits);
    row("last unit", lastUnit);
    row("search", search);
    return 0;
}
