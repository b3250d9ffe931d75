// The vacation screens with 5000 vacations of 1 to 30 days over five years
// (every status, a few unknown ones). Measures, over several runs
// (min / median / max):
//   index          building the calendar's day index from the 5000 records
//                  at once
//   index slice    the longest slice of that index as the calendar builds
//                  it, one slice a turn of the event loop
//   month paint    painting one month of the calendar with its dots
//   calendar       from the list's reply handed over until the calendar
//                  screen (index, month, the selected day's list) is painted
//   table          the same for the control screen's table of 5000 rows
//   table stall    the longest wheel step while scrolling the table from
//                  top to bottom
//   memory         resident memory the two screens added
// Run by hand (QT_QPA_PLATFORM=offscreen works); never part of CTest.

#include "list_bench.h"
#include "support/fake_backend.h"
#include "support/signed_in.h"
#include "support/test_env.h"

#include "controllers/vacations/vacation_calendar_controller.h"
#include "controllers/vacations/vacation_control_controller.h"
#include "controllers/vacations/vacation_day_index.h"
#include "platform/platform_services.h"
#include "widgets/vacations/vacation_calendar_screen.h"
#include "widgets/vacations/vacation_control_screen.h"
#include "utils/json.h"
#include "widgets/common/month_calendar.h"
#include "widgets/vacations/vacation_table.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kCount = 5000;
const char *const kStatuses[] = {"aprovada", "solicitada", "rejeitada", "aprovada", "em análise"};

QByteArray vacations()
{
    Json list = Json::array();
    const QDate first = QDate::currentDate().addYears(-2);
    for (int i = 1; i <= kCount; ++i) {
        const QDate start = first.addDays((i * 37) % (5 * 365));
        const QDate end = start.addDays(i % 30);
        list.push_back(Json{{"id", i},
                            {"user_name", "Funcionária " + std::to_string(i) + " da Silva"},
                            {"department_name", i % 3 ? "Atendimento" : "Enfermagem"},
                            {"start_date", start.toString(Qt::ISODate).toStdString()},
                            {"end_date", end.toString(Qt::ISODate).toStdString()},
                            {"status", kStatuses[i % 5]},
                            {"observations", i % 4 ? "Viagem com a família." : ""}});
    }
    return QByteArray::fromStdString(list.dump());
}

using ListBench::ms;

// The application's network manager, noting when the list's reply arrives.
class Watch : public QNetworkAccessManager {
public:
    QElapsedTimer sinceReply;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override
    {
        QNetworkReply *reply = QNetworkAccessManager::createRequest(op, request, data);
        if (request.url().path() == u"/api/ferias")
            connect(reply, &QNetworkReply::finished, this, [this] { sinceReply.start(); });
        return reply;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    TestStores::install();
    Watch network;
    Platform::setNetwork(&network);
    const QByteArray reply = vacations();

    SignedInProfile signedIn;
    signedIn.backend.on("GET", "/api/ferias", FakeReply::json(200, reply));
    signedIn.backend.on("GET", "/api/departamentos", FakeReply::json(200, R"([{"id": 1, "nome": "Atendimento"}])"));
    if (!signedIn.start(SignedIn::profile(QStringLiteral("gerente"))))
        return 1;

    QList<VacationEntry> entries;
    for (const Json &json : Json::parse(reply.toStdString()))
        entries.append(VacationEntry::fromJson(json));

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<double> index, slice, monthPaint, calendar, table, stall, memory;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer indexTimer;
        indexTimer.start();
        const VacationDayIndex built(entries);
        index.push_back(ms(indexTimer));
        if (built.dayCount() == 0)
            return 1;
        VacationDayIndex sliced(entries, VacationDayIndex::Deferred{});
        double longestSlice = 0;
        for (bool done = false; !done;) {
            QElapsedTimer sliceTimer;
            sliceTimer.start();
            done = sliced.indexMore(VacationCalendarController::indexSlice);
            longestSlice = std::max(longestSlice, ms(sliceTimer));
        }
        slice.push_back(longestSlice);

        ListBench::settle();
        const double before = ListBench::residentKiB();
        auto *calendarScreen = new VacationCalendarScreen;
        calendarScreen->resize(1200, 900);
        calendarScreen->show();
        double painted = -1;
        QObject::connect(calendarScreen->controller(), &VacationCalendarController::changed, calendarScreen, [&] {
            if (calendarScreen->controller()->state() != VacationCalendarController::State::Loaded || painted >= 0)
                return;
            calendarScreen->repaint();
            painted = ms(network.sinceReply);
        });
        if (!ListBench::waitFor([&] { return painted >= 0; }, 60000))
            return 1;
        calendar.push_back(painted);
        QElapsedTimer paintTimer;
        paintTimer.start();
        calendarScreen->calendar()->grid()->repaint();
        monthPaint.push_back(ms(paintTimer));

        auto *control = new VacationControlScreen(&signedIn.profiles);
        control->resize(1300, 900);
        control->show();
        painted = -1;
        QObject::connect(control->controller(), &VacationControlController::changed, control, [&] {
            if (control->controller()->state() != VacationControlController::State::Loaded || painted >= 0)
                return;
            control->repaint();
            painted = ms(network.sinceReply);
        });
        if (!ListBench::waitFor([&] { return painted >= 0; }, 60000) || control->table()->model()->rowCount() != kCount)
            return 1;
        table.push_back(painted);
        QApplication::processEvents();
        memory.push_back(ListBench::residentKiB() - before);

        const double longest = ListBench::wheelScrollStall(control->table());
        if (longest < 0)
            return 1;
        stall.push_back(longest);
        delete control;
        delete calendarScreen;
        QTest::qWait(50);
    }
    std::printf("%d vacations (%lld bytes of reply); %d runs\n", kCount, static_cast<long long>(reply.size()), runs);
    ListBench::printHeading();
    ListBench::print("index", index);
    ListBench::print("index slice", slice);
    ListBench::print("month paint", monthPaint);
    ListBench::print("calendar", calendar);
    ListBench::print("table", table);
    ListBench::print("table stall", stall);
    ListBench::print("memory", memory, "KiB");
    return 0;
}
