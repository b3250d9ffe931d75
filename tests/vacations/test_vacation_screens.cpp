// The vacation screens and dialogs as a user meets them: the table's
// "Ações" and "+" for managers only, the "+" still on top once the table
// shows, the observations button, a decision asked first and its refusal in
// red, the date dialog's end following a later start, the request dialog's
// checks, its days kept as picked and its single request, the year picker,
// the calendar's dots and day list, and the suggestions' cards in local
// time.

#include "support/signed_in.h"
#include "support/text_recorder.h"

#include "controllers/vacations/vacation_calendar_controller.h"
#include "controllers/vacations/vacation_control_controller.h"
#include "controllers/vacations/vacation_request_controller.h"
#include "widgets/hr/anonymous_suggestions_screen.h"
#include "widgets/vacations/vacation_calendar_screen.h"
#include "widgets/vacations/vacation_control_screen.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/choice_field.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/month_calendar.h"
#include "widgets/common/wrapped_label.h"
#include "widgets/theme/theme.h"
#include "widgets/vacations/add_vacation_dialog.h"
#include "widgets/vacations/edit_vacation_dates_dialog.h"
#include "widgets/vacations/vacation_table.h"
#include "widgets/vacations/year_picker_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace {

// Request counts go by this path without its query: a load filtered with department_id still
// counts here, which is how departmentFilter arrives at three.
const QString kFerias = QStringLiteral("/api/ferias");
const QString kDepartamentos = QStringLiteral("/api/departamentos");
using Action = VacationTableView::Action;

// The row order matters, as the tests address rows by index. Row 0 is exactly "solicitada" with
// empty observations; row 1 is decided, has observations and no department; row 2 differs from row
// 0 in the capital S of its status and has no observations key at all. Id 1 of row 0 is also the
// one in the decision's PUT path.
const char *kTable = R"([
  {"id": 1, "user_name": "Bruna Lima", "department_name": "Recepção", "start_date": "2026-07-06", "end_date": "2026-07-20", "status": "solicitada", "observations": ""},
  {"id": 2, "user_name": "Caio Souza", "start_date": "2026-08-03", "end_date": "2026-08-10", "status": "aprovada", "observations": "Viagem marcada."},
  {"id": 3, "user_name": "Dora Reis", "start_date": "2026-09-01", "end_date": "2026-09-05", "status": "Solicitada"}
])";

// A signed-in window with its fake backend and the control screen pushed on it. The screen pointer
// stays null until open() has built it, and the other members go through it, so a test must check
// open() with QVERIFY before using them.
struct ControlScreen {
    SignedInWindow w;
    VacationControlScreen *screen = nullptr;

    // Sets the replies before the screen exists, so its first loads find them, then signs in with
    // the given cargo and pushes the screen. Returns false when the sign-in fails, the route
    // builds nothing or the rows don't arrive within the time bound.
    bool open(const QString &cargo, const QByteArray &rows = kTable, QSize size = QSize(1300, 900))
    {
        w.backend.on("GET", kFerias, FakeReply::json(200, rows));
        w.backend.on("GET", kDepartamentos, FakeReply::json(200, R"([{"id": 3, "nome": "Recepção"}, {"id": 4, "nome": "Financeiro"}])"));
        if (!w.start(SignedIn::profile(cargo), size))
            return false;
        screen = w.build<VacationControlScreen>(Routes::vacationControl);
        if (!screen)
            return false;
        w.app->navigator()->push(screen);
        // Counted from the very JSON served, so a test that passes its own rows waits for the
        // right number of them.
        const int count = int(Json::parse(rows.toStdString()).size());
        // Rows alone aren't enough: another request could still be under way and would blur the
        // exact request counts that tests compare later. Waiting for an idle network makes the
        // first load of the list count as one, finished.
        return QTest::qWaitFor([&] { return table()->model()->rowCount() == count && w.network.idle(); },
                               TestWait::boundMs);
    }
    VacationTableView *table() const { return screen->table(); }
    void press(int row, Action action) const
    {
        // An item view gets its mouse events on its viewport, and buttonRect is in the viewport's
        // coordinates. For a row without that button the rectangle is empty, so the caller has to
        // pick a row that has it.
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, table()->buttonRect(row, action).center());
    }
    // Null while no such dialog is open, so tests poll it both ways: until it appears after a
    // press and until it is gone after "Cancelar".
    QDialog *confirmation() const { return w.dialog(QStringLiteral("confirmVacationDecision")); }
    // Dereferences the dialog at once; wait for confirmation() to be there first.
    void confirm() const { confirmation()->findChild<QPushButton *>(QStringLiteral("confirm"))->click(); }
};

// A visible label of `screen` says exactly `text` (or begins with it).
bool shows(const QWidget *screen, const QString &text, bool prefix = false)
{
    // isVisible() is also false for a label inside a hidden parent, so text waiting on a page that
    // isn't showing doesn't count as shown.
    for (QLabel *label : screen->findChildren<QLabel *>())
        if (label->isVisible() && (prefix ? label->text().startsWith(text) : label->text() == text))
            return true;
    return false;
}

// Stands in for the request dialog's employee loader. It awaits nothing, so the list is ready
// without any request; the ids 5 and 6 are what the dialog's tests select, as text.
QCoro::Task<QList<VacationEmployee>> twoEmployees()
{
    co_return QList<VacationEmployee>{{5, QStringLiteral("Bruna Lima")}, {6, QStringLiteral("Caio Souza")}};
}

} // namespace

// Qt Test runs the private slots as tests, except that a slot ending in _data fills the rows for
// the one it is named after. Each test builds its own window and backend, so replies and request
// counts don't leak from one to the next.
class VacationScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the tests. The expected "11:05" in suggestionsInLocalTime depends on this
    // clock and not on the time zone of the machine.
    void initTestCase() { SignedIn::useClinicClock(); }

    void managersOnly_data()
    {
        // QFETCH finds a column by this name and reads it as this type, so both must agree with
        // the test's own variables.
        QTest::addColumn<QString>("cargo");
        QTest::addColumn<bool>("manager");
        QTest::newRow("gerente") << "gerente" << true;
        QTest::newRow("master") << "master" << true;
        QTest::newRow("coordenador") << "coordenador" << false;
        QTest::newRow("colaborador") << "colaborador" << false;
    }
    void managersOnly()
    {
        QFETCH(QString, cargo);
        QFETCH(bool, manager);
        ControlScreen c;
        QVERIFY(c.open(cargo));
        // The seventh column is "Ações"; for the other cargos it is left out of the model
        // altogether and not just emptied.
        QCOMPARE(c.table()->model()->columnCount(), manager ? 7 : 6);
        QCOMPARE(c.screen->addButton() != nullptr, manager);
        // Only the exactly requested entry has actions, for managers.
        QCOMPARE(!c.table()->buttonRect(0, Action::Approve).isEmpty(), manager);
        // An empty rectangle means no button. Row 1 is already approved. Row 2 says "Solicitada"
        // with a capital, which the exact comparison doesn't take as open, although the status
        // column shows it as "SOLICITADA" just like row 0.
        QVERIFY(c.table()->buttonRect(1, Action::Approve).isEmpty());
        QVERIFY(c.table()->buttonRect(2, Action::EditDates).isEmpty());
        // Everyone reads the observations, where there are any.
        QVERIFY(!c.table()->isEnabled(0, Action::Observations));
        // Row 0 has an empty text and its button is disabled; row 1 has "Viagem marcada.", so its
        // button opens the dialog for any cargo in the data.
        QVERIFY(c.table()->isEnabled(1, Action::Observations));
        c.press(1, Action::Observations);
        QTRY_VERIFY(c.w.dialog<AppAlertDialog>(u"vacationObservationsDialog"_qs));
        QCOMPARE(c.w.dialog<AppAlertDialog>(u"vacationObservationsDialog"_qs)->title(), u"Observações de Caio Souza"_qs);
        // The table's texts.
        const QAbstractItemModel *model = c.table()->model();
        // Row 1 came without a department_name, which the table shows as "N/A" instead of an empty
        // cell.
        QCOMPARE(model->index(1, VacationTableModel::Department).data().toString(), u"N/A"_qs);
        QCOMPARE(model->index(0, VacationTableModel::Start).data().toString(), u"06/07/2026"_qs);
        QCOMPARE(model->index(2, VacationTableModel::Status).data().toString(), u"SOLICITADA"_qs);
    }

    // The table page replaces the loading page under the "+": a press on
    // the button, routed by its place in the window as a real one is,
    // still reaches it and opens the request dialog, also in a narrow window.
    void addButtonTakesThePressAfterThePageSwitch_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1300") << 1300;
        QTest::newRow("800") << 800;
    }
    void addButtonTakesThePressAfterThePageSwitch()
    {
        QFETCH(int, width);
        ControlScreen c;
        QVERIFY(c.open(u"gerente"_qs));
        // The new size may reach the window only after events have run, hence the wait below
        // before any position is worked out.
        c.w.app->resize(width, 900);
        QTRY_COMPARE(c.w.app->width(), width);
        QToolButton *add = c.screen->addButton();
        QVERIFY(add->isVisible());
        QWidget *window = add->window();
        const QPoint centre = add->mapTo(window, add->rect().center());
        // childAt gives the topmost child at that point. Were the table page stacked above the
        // button, it would come back here, even though the button itself still counts as visible.
        QCOMPARE(window->childAt(centre), add);
        // Sent to the native window, so Qt looks up the widget under the point. A click sent to
        // the button directly would arrive even when something covers it and would prove nothing.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, centre);
        QTRY_VERIFY(c.w.dialog(u"AddVacationDialog"_qs));
    }

    // The columns share the width by what they hold: dates, chips and
    // buttons are never cut; a long name takes the rest, whole when it
    // fits, else cut with its whole text in a tooltip. From 800 px on, the
    // actions are whole without sideways scrolling, also when the rows
    // scroll and their scroll bar takes part of the width.
    // Opened at one width, then (when given) resized: across 1400 px every
    // text grows, and the columns are measured again in the new fonts.
    void columnsShareTheWidth_data()
    {
        QTest::addColumn<int>("opened");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("rows");
        QTest::newRow("1300 px") << 1300 << 1300 << 1;
        QTest::newRow("800 px") << 800 << 800 << 1;
        QTest::newRow("800 px, then 1600") << 800 << 1600 << 1;
        // Twenty rows don't fit in a window 900 px high, so the vertical scroll bar appears and
        // narrows the viewport that the columns have to share.
        QTest::newRow("800 px, rows scrolling") << 800 << 800 << 20;
    }
    void columnsShareTheWidth()
    {
        QFETCH(int, opened);
        QFETCH(int, width);
        QFETCH(int, rows);
        Json entries = Json::array();
        // The rows are alike but for their ids, so checking row 0 speaks for the width needs of
        // them all.
        for (int id = 1; id <= rows; ++id)
            entries.push_back({{"id", id}, {"user_name", "Maria Aparecida dos Santos Nogueira Figueiredo"},
                               {"department_name", "Recursos Humanos"}, {"start_date", "2026-07-06"},
                               {"end_date", "2026-07-20"}, {"status", "solicitada"}, {"observations", ""}});
        const QByteArray table = QByteArray::fromStdString(entries.dump());
        ControlScreen c;
        QVERIFY(c.open(u"gerente"_qs, table, QSize(opened, 900)));
        if (width != opened) {
            c.w.app->resize(width, 900);
            QTRY_COMPARE(c.w.app->width(), width);
        }
        VacationTableView *view = c.table();
        QHeaderView *header = view->horizontalHeader();
        // Taken after the resize on purpose: font metrics are a snapshot and don't follow a later
        // font change. Built before it, they would measure the 1600 px case with the fonts of 800
        // px.
        const QFontMetrics text(view->font());
        // True when the column holds row 0's text on one line with 16 px over: a text 70 px wide
        // needs a column of at least 86.
        const auto fits = [&](int column) {
            const QString shown = view->model()->index(0, column).data().toString();
            return header->sectionSize(column) >= text.horizontalAdvance(shown) + 16;
        };
        QTRY_VERIFY(fits(VacationTableModel::Start) && fits(VacationTableModel::End));
        // The distance from the cell's left edge to the right edge of the last button is the width
        // the buttons take, so the column may not be narrower than that.
        QVERIFY(header->sectionSize(VacationTableModel::Actions)
                >= view->buttonRect(0, Action::Reject).right() - view->visualRect(view->model()->index(0, VacationTableModel::Actions)).left());
        QCOMPARE(view->verticalScrollBar()->isVisible(), rows > 1);
        // The sum is compared with the viewport and not the table's own width, as the viewport is
        // what is left once the vertical scroll bar has taken its part.
        int total = 0;
        for (int column = 0; column < header->count(); ++column)
            total += header->sectionSize(column);
        // No sideways scrolling: the reject button lies whole in sight.
        QVERIFY2(total <= view->viewport()->width(),
                 qPrintable(u"%1 > %2"_qs.arg(total).arg(view->viewport()->width())));
        // A scroll bar whose maximum is 0 has nowhere to go, whether or not it is drawn.
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
        QVERIFY(view->viewport()->rect().contains(view->buttonRect(0, Action::Reject)));
        // Column widths must depend on the present width alone, not on the way there. Widths kept
        // from the 800 px measurement would differ from those of a window opened at 1600, and the
        // comparison below would time out.
        if (width != opened) {
            // As if opened at this width.
            ControlScreen fresh;
            QVERIFY(fresh.open(u"gerente"_qs, table, QSize(width, 900)));
            QHeaderView *freshHeader = fresh.table()->horizontalHeader();
            for (int column = 0; column < header->count(); ++column)
                QTRY_COMPARE(header->sectionSize(column), freshHeader->sectionSize(column));
        }
        // At 1300 and 1600 px the columns fill the viewport exactly; at 800 the sum may only not
        // exceed it, and it is the name column that gives way, down to 100 px at the least.
        if (width >= 1300) {
            // All fits: the name whole, and the spare width is the name's.
            QVERIFY(fits(VacationTableModel::Employee));
            QCOMPARE(total, view->viewport()->width());
        } else {
            QVERIFY(!fits(VacationTableModel::Employee));
            QVERIFY(header->sectionSize(VacationTableModel::Employee) >= 100);
            QCOMPARE(view->model()->index(0, VacationTableModel::Employee).data(Qt::ToolTipRole).toString(),
                     u"Maria Aparecida dos Santos Nogueira Figueiredo"_qs);
        }
    }

    // At 800 px two employees of the same first names, names that need
    // three and four lines and a long department read whole: a name or department
    // narrower than its text goes on to the lines it needs, its row growing
    // with them, instead of ending in "…"; no word is broken; and the chip and button columns are no
    // wider than their heading or content, leaving the rest to the texts.
    void namesAndDepartmentsWrapAt800()
    {
        Json entries = Json::array();
        int id = 0;
        // The first two share "Mariana Costa", so cutting them at the end would make them look the
        // same. The other two need more lines in turn, which the row height checks below rely on.
        const QStringList names{u"Mariana Costa Albuquerque"_qs, u"Mariana Costa Vasconcelos"_qs,
                                u"Ricardo Gonçalves Tavares"_qs, u"Pedro Henrique Albuquerque Vasconcelos Nascimento"_qs};
        for (const QString &name : names)
            entries.push_back({{"id", ++id}, {"user_name", name.toStdString()}, {"department_name", "Recursos Humanos"},
                               {"start_date", "2026-07-06"}, {"end_date", "2026-07-20"}, {"status", "solicitada"},
                               {"observations", "Viagem."}});
        ControlScreen c;
        QVERIFY(c.open(u"gerente"_qs, QByteArray::fromStdString(entries.dump()), QSize(800, 900)));
        VacationTableView *view = c.table();
        QTRY_VERIFY(view->isVisible());
        // Records the texts as they are painted. The model would hand out the whole name even if
        // the cell drew it shortened, so only the painting shows what a user can read.
        TextRecorder device;
        view->viewport()->render(&device);
        const QStringList texts = device.texts();
        QVERIFY2(texts.filter(QChar(0x2026)).isEmpty(), qPrintable(texts.join(u'|')));
        // Every word of every name drawn whole, on one of its lines.
        QStringList drawnWords;
        // Each painted text is split into words. A word broken across lines would be recorded in
        // two pieces, say "Albuquer" and "que", and the search for "Albuquerque" would then fail.
        for (const QString &text : texts)
            drawnWords << text.split(u' ', Qt::SkipEmptyParts);
        for (const QString &name : names + QStringList{u"Recursos Humanos"_qs})
            for (const QString &word : name.split(u' '))
                QVERIFY2(drawnWords.contains(word), qPrintable(word + u" in "_qs + texts.join(u'|')));
        // Two lines, two lines, three, four.
        QHeaderView *rows = view->verticalHeader();
        // Equal heights for equal line counts, then strictly growing ones: a fixed row height or
        // one shared by all rows would fail here.
        QCOMPARE(rows->sectionSize(0), rows->sectionSize(1));
        QVERIFY(rows->sectionSize(2) > rows->sectionSize(1));
        QVERIFY(rows->sectionSize(3) > rows->sectionSize(2));
        // The card follows its rows: the last one lies whole inside it.
        QVERIFY(view->height() >= view->contentHeight() - 2);
        QHeaderView *header = view->horizontalHeader();
        const QFontMetrics heading(header->font());
        // The heading is drawn in the header's own font, so it is measured with that font and not
        // with the one of the cells.
        const auto headingWidth = [&](int column) {
            return heading.horizontalAdvance(view->model()->headerData(column, Qt::Horizontal).toString()) + 16 + 1;
        };
        // The limits are built from a real button's width. With buttons of 30 px the details
        // column may take 30 + 16 = 46 px and the actions column 3 * 30 + 8 + 16 = 114, or more
        // only where the heading needs it.
        const int button = view->buttonRect(0, Action::Observations).width();
        QVERIFY(header->sectionSize(VacationTableModel::Details) <= std::max(headingWidth(VacationTableModel::Details), button + 16));
        QVERIFY(header->sectionSize(VacationTableModel::Actions) <= std::max(headingWidth(VacationTableModel::Actions), 3 * button + 8 + 16));
    }

    void departmentFilter()
    {
        ControlScreen c;
        QVERIFY(c.open(u"colaborador"_qs));
        QComboBox *filter = c.screen->departmentFilter();
        QTRY_VERIFY(filter->isVisible());
        QCOMPARE(filter->count(), 3);
        QCOMPARE(filter->itemText(0), u"Todos os Departamentos"_qs);
        // Changing the index from code doesn't make a combo box emit activated, which Qt keeps for
        // a user's choice, so the signal is emitted by hand after it.
        filter->setCurrentIndex(2);
        Q_EMIT filter->activated(2);
        QTRY_COMPARE(c.w.backend.lastRequest().query.queryItemValue(u"department_id"_qs), u"4"_qs);
        filter->setCurrentIndex(0);
        Q_EMIT filter->activated(0);
        // One load from open(), one for department 4 and one for all of them. Waiting for the
        // third first makes lastRequest below the unfiltered one, which must leave department_id
        // out and not send it empty.
        QTRY_COMPARE(c.w.requestsTo("GET", kFerias), 3);
        QVERIFY(!c.w.backend.lastRequest().query.hasQueryItem(u"department_id"_qs));
    }

    // Asked first; "Cancelar" sends nothing; a refusal is red and reloads nothing.
    void decisionAskedThenRefused()
    {
        ControlScreen c;
        QVERIFY(c.open(u"gerente"_qs));
        c.press(0, Action::Reject);
        QTRY_VERIFY(c.confirmation());
        QVERIFY(shows(c.confirmation(), u"Você tem certeza que deseja rejeitar as férias de Bruna Lima?"_qs));
        c.confirmation()->findChild<QPushButton *>(u"cancel"_qs)->click();
        // Waits until the first dialog is gone, so that the confirmation found after the next
        // press is the new one.
        QTRY_VERIFY(!c.confirmation());

        c.w.backend.on("PUT", kFerias + u"/1/status"_qs, FakeReply::json(409, R"({"message": "Já decidida."})"));
        c.press(0, Action::Approve);
        QTRY_VERIFY(c.confirmation());
        c.confirm();
        // The text joins the screen's own prefix, the HTTP status and the "message" of the
        // server's JSON.
        QTRY_COMPARE(c.w.snackText(), u"Erro ao atualizar status: Erro 409: Já decidida."_qs);
        QCOMPARE(c.w.snack()->kind(), SnackBar::Kind::Error);
        // The status sent is the lower-case word the server uses, not the capitals shown in the
        // table.
        QCOMPARE(c.w.backend.lastRequest().body, QByteArray(R"({"status":"aprovada"})"));
        // Still the one load made by open(): after a refusal the list is left as it was.
        QCOMPARE(c.w.requestsTo("GET", kFerias), 1);
    }

    void yearPicker()
    {
        ControlScreen c;
        QVERIFY(c.open(u"colaborador"_qs));
        c.screen->yearButton()->click();
        YearPickerDialog *picker = nullptr;
        // The assignment inside the condition is meant, hence the second pair of parentheses: each
        // try looks the dialog up again, and picker keeps the one found.
        QTRY_VERIFY((picker = c.w.dialog<YearPickerDialog>(u"YearPickerDialog"_qs)));
        const int year = QDate::currentDate().year();
        QCOMPARE(picker->yearButtons().size(), 11);
        QVERIFY(picker->findChild<QPushButton *>(u"year%1"_qs.arg(year))->isChecked());
        // The buttons are found by object name. In 2026 this presses "year2021", and the next load
        // must ask for year=2021.
        picker->findChild<QPushButton *>(u"year%1"_qs.arg(year - 5))->click();
        QTRY_COMPARE(c.w.backend.lastRequest().query.queryItemValue(u"year"_qs), QString::number(year - 5));
    }

    // A start after the end moves the end; one before leaves it; the end's
    // picker starts at the start.
    void editDialogEndFollowsStart()
    {
        SignedInWindow w;
        QVERIFY(w.start());
        VacationEntry entry;
        entry.id = 1;
        entry.userName = QStringLiteral("Bruna Lima");
        entry.startDate = QDate(2026, 7, 6).startOfDay();
        entry.endDate = QDate(2026, 7, 20).startOfDay();
        // Lives on the stack although it has a parent. Declared after w, it is destroyed before
        // it; in the other order the parent would delete an object it must not.
        EditVacationDatesDialog dialog(entry, w.app.get());
        QCOMPARE(dialog.title(), u"Editar Férias de Bruna Lima"_qs);
        QDate answer;
        QDate firstOffered;
        // Replaces the day picker, so nothing pops up. It captures by reference: the test sets
        // answer before each pick and reads from firstOffered the earliest day that was offered.
        dialog.setDayPicker([&](QWidget *, const QString &, QDate first, QDate, QDate) -> std::optional<QDate> {
            firstOffered = first;
            return answer;
        });
        // 1 July lies before the end on 20 July, so the end stays. The next pick, 25 July, passes
        // the end, which moves to 25 July, the shortest span still valid.
        answer = QDate(2026, 7, 1);
        dialog.pickStart();
        QCOMPARE(firstOffered, QDate(2020, 1, 1));
        QCOMPARE(dialog.endField()->text(), u"20/07/2026"_qs);
        answer = QDate(2026, 7, 25);
        dialog.pickStart();
        QCOMPARE(dialog.startField()->text(), u"25/07/2026"_qs);
        QCOMPARE(dialog.endField()->text(), u"25/07/2026"_qs);
        answer = QDate(2026, 7, 30);
        dialog.pickEnd();
        // The earliest end offered is the start just picked, not the one the entry came with.
        QCOMPARE(firstOffered, QDate(2026, 7, 25));
        QCOMPARE(dialog.endDate(), QDate(2026, 7, 30));
    }

    void requestDialog()
    {
        SignedInWindow w;
        QVERIFY(w.start(SignedIn::profile(u"gerente"_qs)));
        w.backend.on("POST", kFerias,
                     FakeReply::json(201, R"({"id": 9, "user_name": "Caio Souza", "start_date": "2026-12-20", "end_date": "2026-12-30", "status": "solicitada"})"));
        // Keeps the reply to the POST back until release(), so the second click surely falls while
        // the first request is under way.
        w.backend.hold("POST", kFerias);
        // The controller gets a fixed day as today, so the expected dates don't depend on when the
        // test runs.
        auto *dialog = new AddVacationDialog(new VacationRequestController(QDate(2026, 12, 15), &twoEmployees), w.app.get());
        // One answer for each pick in the order they are made. A further pick would call takeFirst
        // on an empty list, which Qt forbids.
        QList<QDate> answers{QDate(2026, 12, 20), QDate(2026, 12, 30)};
        QList<QDate> offered;
        dialog->setDayPicker([&](QWidget *, const QString &, QDate first, QDate, QDate initial) -> std::optional<QDate> {
            offered << first << initial;
            return answers.takeFirst();
        });
        dialog->show();
        // The field shows once the employees have loaded; selecting one earlier would find an
        // empty list.
        QTRY_VERIFY(dialog->employeeField()->isVisible());
        QCOMPARE(dialog->employeeField()->comboBox()->count(), 2);
        // "Observações (Opcional)" is the label over the field, not also
        // the empty field's placeholder.
        auto *notes = dialog->findChild<QPlainTextEdit *>(u"vacationObservations"_qs);
        QVERIFY(notes);
        QCOMPARE(notes->accessibleName(), u"Observações (Opcional)"_qs);
        QVERIFY(notes->placeholderText().isEmpty());

        // Submitting the untouched form marks all three required fields at once, not just the
        // first, and sends nothing.
        dialog->submitButton()->click();
        QCOMPARE(dialog->employeeField()->errorText(), u"Campo obrigatório"_qs);
        QCOMPARE(dialog->startField()->errorText(), u"Campo obrigatório"_qs);
        QCOMPARE(dialog->endField()->errorText(), u"Campo obrigatório"_qs);
        QCOMPARE(w.requestsTo("POST", kFerias), 0);

        dialog->employeeField()->select(u"6"_qs);
        dialog->pickStart();
        dialog->pickEnd();
        // Two dates for each pick, the earliest allowed and the one preselected. The start gets 15
        // December for both, the controller's today; the end gets 20 December for both, the start
        // picked just before.
        QCOMPARE(offered, (QList<QDate>{QDate(2026, 12, 15), QDate(2026, 12, 15), QDate(2026, 12, 20), QDate(2026, 12, 20)}));
        QVERIFY(dialog->startField()->errorText().isEmpty());
        // Two presses in a row, as in a double click: the first makes the button busy, the second
        // must not send another request.
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        QVERIFY(dialog->submitButton()->isBusy());
        QTRY_COMPARE(w.requestsTo("POST", kFerias), 1);
        w.backend.release();
        QTRY_COMPARE(dialog->result(), int(QDialog::Accepted));
        // Counted again after the reply, since a second request that was merely queued would only
        // show up now.
        QCOMPARE(w.requestsTo("POST", kFerias), 1);
        // The quote right after the milliseconds is part of the check: the time goes out without
        // "Z" or an offset, so the picked day can't slip to its neighbour when zones are
        // converted. The id chosen as text "6" is sent as a number.
        QVERIFY(w.backend.lastRequest().body.startsWith(R"({"user_id":6,"start_date":"2026-12-20T00:00:00.000")"));
        QTRY_COMPARE(w.snackText(), u"Solicitação de férias criada com sucesso!"_qs);
        delete dialog;
    }

    // An end picked before the start is said under "Data de Fim" and not
    // sent; neither day moves.
    void requestDialogSaysAnEndBeforeTheStart()
    {
        SignedInWindow w;
        QVERIFY(w.start(SignedIn::profile(u"gerente"_qs)));
        AddVacationDialog dialog(new VacationRequestController(QDate(2026, 12, 15), &twoEmployees), w.app.get());
        // In the order of the picks below, which take the end first: 18 December becomes the end
        // and 22 December the start.
        QList<QDate> answers{QDate(2026, 12, 18), QDate(2026, 12, 22)};
        dialog.setDayPicker([&](QWidget *, const QString &, QDate, QDate, QDate) -> std::optional<QDate> {
            return answers.takeFirst();
        });
        dialog.show();
        QTRY_VERIFY(dialog.employeeField()->isVisible());
        dialog.employeeField()->select(u"5"_qs);
        dialog.pickEnd();
        dialog.pickStart();
        QCOMPARE(dialog.startField()->text(), u"22/12/2026"_qs);
        // Unlike in the edit dialog, the end doesn't follow a later start here. The error shows
        // right after the pick, before anything is submitted.
        QCOMPARE(dialog.endField()->text(), u"18/12/2026"_qs);
        QCOMPARE(dialog.endField()->errorText(), u"A data de fim não pode ser anterior à data de início."_qs);
        dialog.submitButton()->click();
        QVERIFY(!dialog.submitButton()->isBusy());
        QTest::qWait(50);   // nothing to wait for: nothing is sent
        QCOMPARE(w.requestsTo("POST", kFerias), 0);
    }

    // Without the list the dialog says why no employee can be chosen.
    void requestDialogWithoutList()
    {
        SignedInWindow w;
        QVERIFY(w.start(SignedIn::profile(u"gerente"_qs)));
        // A plain function that passes the task on, so the failure reaches the dialog only when
        // the list is awaited.
        auto failing = []() -> QCoro::Task<QList<VacationEmployee>> { return failingList(); };
        AddVacationDialog dialog(new VacationRequestController(QDate(2026, 12, 15), failing), w.app.get());
        dialog.show();
        QTRY_VERIFY(dialog.employeeMessage()->isVisible());
        QVERIFY(dialog.employeeMessage()->text().startsWith(u"Não foi possível carregar os funcionários: "_qs));
        // Neither an empty field nor a ring that keeps turning may stay beside the message.
        QVERIFY(!dialog.employeeField()->isVisible());
        QVERIFY(!dialog.employeeRing()->isVisible());
    }

    void calendar()
    {
        SignedInWindow w;
        // The calendar opens on the current day, so the entries are placed relative to it. It is
        // read once and used for both the data and the expectations.
        const QDate today = QDate::currentDate();
        const auto day = [&](int offset) { return today.addDays(offset).toString(Qt::ISODate); };
        // Bruna is away from today to two days on, Caio today only, and Dora on the fifth day with
        // a status that is neither requested nor approved.
        const QByteArray list = QStringLiteral(
            R"([{"id": 1, "user_name": "Bruna Lima", "start_date": "%1", "end_date": "%2", "status": "solicitada"},)"
            R"( {"id": 2, "user_name": "Caio Souza", "start_date": "%1", "end_date": "%1", "status": "aprovada"},)"
            R"( {"id": 3, "user_name": "Dora Reis", "start_date": "%3", "end_date": "%3", "status": "suspensa"}])")
                                    .arg(day(0), day(2), day(5))
                                    .toUtf8();
        w.backend.on("GET", kFerias, FakeReply::json(200, list));
        QVERIFY(w.start());
        auto *screen = w.build<VacationCalendarScreen>(Routes::vacationCalendar);
        QVERIFY(screen);
        w.app->navigator()->push(screen);
        QTRY_VERIFY(screen->dayList()->isVisible());
        QCOMPARE(screen->dayHeading()->text(), u"Férias em "_qs + today.toString(u"dd/MM/yyyy"_qs));
        QCOMPARE(screen->dayList()->findChildren<QLabel *>(u"vacationDayName"_qs).size(), 2);
        MonthCalendar *calendar = screen->calendar();
        // One dot for each entry covering the day, in the order of the list: blue for the request,
        // green for the approval. Tomorrow only Bruna's is left, a status the calendar doesn't
        // know gets grey, and the third day, just past her last one, has none.
        QCOMPARE(calendar->dotColorsOn(today), (QList<QColor>{Theme::blue500, Theme::success}));
        QCOMPARE(calendar->dotColorsOn(today.addDays(1)), (QList<QColor>{Theme::blue500}));
        QCOMPARE(calendar->dotColorsOn(today.addDays(5)), (QList<QColor>{Theme::grey}));
        QVERIFY(calendar->dotColorsOn(today.addDays(3)).isEmpty());
        // The selected day's dark grey wins over the red of today, which is why today turns red
        // only once another day has been tapped.
        QCOMPARE(calendar->circleColor(today), Theme::darkGrey);

        // Emitting the signal needs no cell to click, so it works also when the day falls in the
        // next month.
        Q_EMIT calendar->dayTapped(today.addDays(3));
        QTRY_VERIFY(!screen->dayList()->isVisible());
        QCOMPARE(calendar->circleColor(today), Theme::brandRed);
        QCOMPARE(calendar->circleColor(today.addDays(3)), Theme::darkGrey);
        Q_EMIT calendar->dayTapped(today.addDays(5));
        QTRY_VERIFY(screen->dayList()->isVisible());
        // A status without a colour of its own still gets a chip, with its text in capitals as it
        // came.
        QCOMPARE(screen->dayList()->findChild<QLabel *>(u"vacationDayChip"_qs)->text(), u"SUSPENSA"_qs);
    }

    void calendarFailure()
    {
        SignedInWindow w;
        w.backend.on("GET", kFerias, FakeReply::json(500, "{}"));
        QVERIFY(w.start());
        auto *screen = w.build<VacationCalendarScreen>(Routes::vacationCalendar);
        w.app->navigator()->push(screen);
        // Only the beginning is compared, as the error's own text follows it.
        QTRY_VERIFY(shows(screen, u"Erro: "_qs, true));
    }

    // 14:05 UTC is 11:05 on the clinic's clock (three hours behind UTC).
    void suggestionsInLocalTime()
    {
        SignedInWindow w;
        w.backend.on("GET", u"/api/suggestions/anonymous"_qs,
                     FakeReply::json(200, R"([{"id": 1, "suggestion_text": "Mais cadeiras na recepção.", "created_at": "2026-11-28T14:05:00.000Z"},)"
                                          R"( {"id": 2, "suggestion_text": "Treinamento do sistema.", "created_at": "2026-12-03T10:42:00.000Z"}])"));
        QVERIFY(w.start(SignedIn::profile(u"admin"_qs)));
        auto *screen = w.build<AnonymousSuggestionsScreen>(Routes::anonymousSuggestions);
        QVERIFY(screen);
        w.app->navigator()->push(screen);
        QTRY_COMPARE(screen->list()->model()->rowCount(), 2);
        QVERIFY(screen->list()->isVisible());
        // The card's date line is kept under Qt::UserRole and the suggestion under the display
        // role. Row 0 is the older of the two, so the server's order stands.
        QCOMPARE(screen->list()->model()->index(0, 0).data(Qt::UserRole).toString(), u"Enviado em: 28/11/2026 às 11:05"_qs);
        QCOMPARE(screen->list()->model()->index(0, 0).data().toString(), u"Mais cadeiras na recepção."_qs);
    }

    // Nothing on the list overflows sideways: long suggestions wrap inside
    // their cards and the list never scrolls sideways, wide or narrow.
    void suggestionsNeverScrollSideways_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1600") << 1600;
        QTest::newRow("800") << 800;
    }
    void suggestionsNeverScrollSideways()
    {
        QFETCH(int, width);
        SignedInWindow w;
        Json list = Json::array();
        // Each text holds an unbroken run of 40 letters, which can't wrap at a space and is the
        // part most likely to push a card too wide.
        for (int i = 1; i <= 12; ++i)
            list.push_back({{"id", i},
                            {"suggestion_text", QStringLiteral("Sugestão %1: ").arg(i).toStdString()
                                                    + std::string(40, 'x') + " mais cadeiras e água na recepção, por favor"},
                            {"created_at", "2026-11-28T14:05:00.000Z"}});
        w.backend.on("GET", u"/api/suggestions/anonymous"_qs, FakeReply::json(200, QByteArray::fromStdString(list.dump())));
        QVERIFY(w.start(SignedIn::profile(u"admin"_qs), QSize(width, 700)));
        auto *screen = w.build<AnonymousSuggestionsScreen>(Routes::anonymousSuggestions);
        w.app->navigator()->push(screen);
        QListView *view = screen->list();
        QTRY_COMPARE(view->model()->rowCount(), 12);
        // Waits for the vertical bar first, since it narrows the viewport and the cards must fit
        // what remains.
        QTRY_VERIFY(view->verticalScrollBar()->isVisible());
        QTRY_COMPARE(view->horizontalScrollBar()->maximum(), 0);
        QVERIFY(!view->horizontalScrollBar()->isVisible());
        // right() is the last pixel inside the rectangle, so in a viewport 780 px wide it may be
        // 779 at most. Each row is checked, as a list can hide an overlong card even with its
        // scroll bar switched off.
        for (int row = 0; row < 12; ++row)
            QVERIFY(view->visualRect(view->model()->index(row, 0)).right() < view->viewport()->width());
    }

    void noSuggestions()
    {
        SignedInWindow w;
        // A good reply with an empty array is no failure: the screen says that there are none and
        // hides the list.
        w.backend.on("GET", u"/api/suggestions/anonymous"_qs, FakeReply::json(200, "[]"));
        QVERIFY(w.start(SignedIn::profile(u"admin"_qs)));
        auto *screen = w.build<AnonymousSuggestionsScreen>(Routes::anonymousSuggestions);
        w.app->navigator()->push(screen);
        QTRY_VERIFY(shows(screen, u"Nenhuma sugestão anônima foi enviada ainda."_qs));
        QVERIFY(!screen->list()->isVisible());
    }

private:
    // In the plain private section, not among the slots, so Qt Test doesn't take it for a test.
    static QCoro::Task<QList<VacationEmployee>> failingList()
    {
        throw std::runtime_error("ranking fora do ar");
        // Not reached, yet needed: co_return is what makes this function a coroutine. With it the
        // exception is kept in the task and rethrown to whoever awaits it; without it the call
        // itself would throw.
        co_return {};
    }
};

// Makes the QApplication that widgets need and runs the slots. The .moc include after it is
// required because a Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(VacationScreensTest)
#include "test_vacation_screens.moc"
