// The vacation screens and the anonymous suggestions fed by the development
// backend: the control screen as gerente and as colaborador at 800 and 1300
// px, the date dialog, the year picker, the request dialog (empty and
// checked), the calendar on the current month with a day selected, and the
// suggestions at 800 px. Each picture is saved as a PNG in the folder given
// as the first argument (default /tmp/vacations_look). Run under a display:
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" build/test/bench/vacations_look/look_vacations /tmp/vacations_look

#include "look_support.h"
#include "support/network_watch.h"

#include "app/app_setup.h"
#include "app/my_app.h"
#include "controllers/vacations/vacation_calendar_controller.h"
#include "controllers/vacations/vacation_control_controller.h"
#include "widgets/hr/anonymous_suggestions_screen.h"
#include "widgets/shell/dashboard_screen.h"
#include "widgets/vacations/vacation_calendar_screen.h"
#include "widgets/vacations/vacation_control_screen.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/month_calendar.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/vacations/add_vacation_dialog.h"
#include "widgets/vacations/edit_vacation_dates_dialog.h"
#include "widgets/vacations/vacation_table.h"
#include "widgets/vacations/year_picker_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QToolButton>

using Look::expect;

namespace {

// A new window at that width, its dashboard shown, then the route pushed.
template<typename Screen>
Screen *openRoute(MyApp &window, int width, const QString &route, NetworkWatch &network)
{
    Look::openDashboard(&window, {width, 900});
    expect(network.settle(20000, 800), "dashboard loaded");
    window.navigator()->pushNamed(route);
    Screen *screen = nullptr;
    expect(QTest::qWaitFor([&] { return (screen = window.findChild<Screen *>()) != nullptr; }, 5000), "screen pushed");
    return screen;
}

void closeDialogs(MyApp &window)
{
    for (QDialog *dialog : window.findChildren<QDialog *>())
        if (dialog->isVisible())
            dialog->reject();
    QTest::qWait(300);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    AppSetup::initialize(app);
    Look::Session look(argc, argv, QStringLiteral("/tmp/vacations_look"));
    if (!look.start())
        return 1;
    NetworkWatch network;

    const struct {
        const char *email;
        const char *password;
        const char *who;
    } people[] = {{"fernanda.ribeiro@varena.com.br", "gerente123", "gerente"},
                  {"ana.santos@varena.com.br", "colab123", "colaborador"}};
    for (const auto &person : people) {
        look.signIn(QString::fromLatin1(person.email), QString::fromLatin1(person.password));
        const bool manager = QLatin1String(person.who) == QLatin1String("gerente");
        for (int width : {800, 1300}) {
            MyApp window;
            auto *screen = openRoute<VacationControlScreen>(window, width, Routes::vacationControl, network);
            if (!screen)
                return 1;
            const QString stem = QStringLiteral("control_%1_%2").arg(QLatin1String(person.who)).arg(width);
            look.shootWindow(&window, stem, network);
            if (!manager || width != 1300)
                continue;
            // The year picker.
            screen->yearButton()->click();
            look.shootWindow(&window, QStringLiteral("year_picker"), network);
            closeDialogs(window);
            // The date dialog of the first requested vacation.
            VacationTableView *table = screen->table();
            for (int row = 0; row < table->model()->rowCount(); ++row) {
                const QRect edit = table->buttonRect(row, VacationTableView::Action::EditDates);
                if (edit.isEmpty())
                    continue;
                table->scrollTo(table->model()->index(row, 0));
                QApplication::processEvents();
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                                  table->buttonRect(row, VacationTableView::Action::EditDates).center());
                break;
            }
            look.shootWindow(&window, QStringLiteral("edit_dates"), network);
            closeDialogs(window);
            // The request dialog, empty and then checked.
            screen->showAddVacationDialog();
            look.shootWindow(&window, QStringLiteral("request"), network);
            if (auto *dialog = window.findChild<AddVacationDialog *>())
                dialog->submitButton()->click();
            look.shootWindow(&window, QStringLiteral("request_checked"), network);
            closeDialogs(window);
            // The calendar, with today and then another day selected.
            screen->calendarButton()->click();
            VacationCalendarScreen *calendar = nullptr;
            expect(QTest::qWaitFor([&] { return (calendar = window.findChild<VacationCalendarScreen *>()) != nullptr; }),
                   "calendar pushed");
            if (!calendar)
                return 1;
            look.shootWindow(&window, QStringLiteral("calendar_today"), network);
            const QDate other = QDate::currentDate().addDays(QDate::currentDate().day() > 20 ? -5 : 10);
            Q_EMIT calendar->calendar()->dayTapped(other);
            look.shootWindow(&window, QStringLiteral("calendar_day"), network);
        }
    }

    look.signIn(QStringLiteral("admin@varena.com.br"), QStringLiteral("varena123"));
    {
        MyApp window;
        if (!openRoute<AnonymousSuggestionsScreen>(window, 800, Routes::anonymousSuggestions, network))
            return 1;
        look.shootWindow(&window, QStringLiteral("suggestions_800"), network);
    }
    look.stop();
    return 0;
}
