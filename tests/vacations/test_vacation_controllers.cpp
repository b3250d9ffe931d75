// The vacation controllers without widgets: who manages and which status
// offers actions, the filters' requests, a refused decision that reloads
// nothing, the date change's messages, the request form's checks (three
// missing entries, no list, one request for a double press, a start after
// the end), the calendar's day index and dots, and the suggestions' states.

#include "support/signed_in.h"

#include "controllers/hr/anonymous_suggestions_controller.h"
#include "controllers/vacations/vacation_calendar_controller.h"
#include "controllers/vacations/vacation_control_controller.h"
#include "controllers/vacations/vacation_day_index.h"
#include "controllers/vacations/vacation_request_controller.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Both the path of the table and of new requests, and the prefix of the changes to one entry, such
// as /api/ferias/1/status.
const QString kFerias = QStringLiteral("/api/ferias");
const QString kDepartamentos = QStringLiteral("/api/departamentos");

// The second row leaves out department_name and observations, so loading two entries also shows
// that both fields are optional. Row 1 is the one the decision and date tests change.
const char *kTable = R"([
  {"id": 1, "user_name": "Bruna", "department_name": "Recepção", "start_date": "2026-07-06", "end_date": "2026-07-20", "status": "solicitada", "observations": ""},
  {"id": 2, "user_name": "Caio", "start_date": "2026-08-03", "end_date": "2026-08-10", "status": "aprovada"}
])";

// Both ends are the local start of their day, so the end is midnight at the beginning of the last
// day. That day still counts as covered: 10 to 12 July makes three days in the index.
VacationEntry entry(int id, QDate start, QDate end, const QString &status = QStringLiteral("aprovada"))
{
    VacationEntry e;
    e.id = id;
    e.userName = QStringLiteral("Pessoa %1").arg(id);
    e.startDate = start.startOfDay();
    e.endDate = end.startOfDay();
    e.status = status;
    return e;
}

// A signed-in profile with a loaded control controller for 2026, its feedback gathered in
// messages. Tests replace a reply by calling backend.on() again for the same method and path after
// open().
struct Control : SignedInProfile {
    std::unique_ptr<VacationControlController> control;
    QList<Feedback> messages;

    bool open(const QString &cargo = QStringLiteral("gerente"))
    {
        backend.on("GET", kFerias, FakeReply::json(200, kTable));
        backend.on("GET", kDepartamentos, FakeReply::json(200, R"([{"id": 3, "nome": "Recepção"}])"));
        if (!start(SignedIn::profile(cargo)))
            return false;
        control = std::make_unique<VacationControlController>(&profiles, 2026);
        // Connected before start(), so that feedback from the first loads would be recorded too.
        QObject::connect(control.get(), &VacationControlController::feedback,
                         [this](const Feedback &m) { messages.append(m); });
        control->start();
        // The table and the departments load separately, so both are awaited. After a successful
        // open() the table has been asked for once, which is why the tests wait for a count of 2
        // after their first change.
        return QTest::qWaitFor([&] {
            return control->state() == VacationControlController::State::Loaded
                   && control->departmentsState() == VacationControlController::DepartmentsState::Loaded;
        }, TestWait::boundMs);
    }
    int tableLoads() const { return backend.requestCount("GET", kFerias); }
    // The last match wins. The backend's last request won't do, since it may be the one for the
    // departments. Without a table request the result is empty.
    QString lastTableQuery() const
    {
        QString query;
        for (const RecordedRequest &r : backend.requests())
            if (r.path == kFerias)
                query = r.query.toString();
        return query;
    }
};

// A request form whose today is 15 December 2026 and whose employees come from a source made here,
// so that no ranking reply is needed. The tests read created, messages and sent() to tell
// acceptance, feedback and traffic apart.
struct RequestForm : SignedInProfile {
    std::unique_ptr<VacationRequestController> form;
    QList<Feedback> messages;
    int created = 0;

    bool open(bool employeesLoad = true)
    {
        backend.on("POST", kFerias,
                   FakeReply::json(201, R"({"id": 9, "user_name": "Bruna", "start_date": "2026-12-20", "end_date": "2026-12-30", "status": "solicitada"})"));
        if (!start())
            return false;
        // The lambda is not a coroutine itself: it reads its capture at the call and hands on the
        // task of a static function. As a coroutine it would reach the capture through the lambda
        // object, which might be gone by the time it resumed.
        auto source = [employeesLoad]() -> QCoro::Task<QList<VacationEmployee>> {
            return employeesLoad ? listed() : refused();
        };
        form = std::make_unique<VacationRequestController>(QDate(2026, 12, 15), source);
        QObject::connect(form.get(), &VacationRequestController::feedback, [this](const Feedback &m) { messages.append(m); });
        QObject::connect(form.get(), &VacationRequestController::created, [this] { ++created; });
        form->loadEmployees();
        // Waits only for the end of loading, so open(false) also returns true, with the list in
        // the Failed state.
        return QTest::qWaitFor([&] { return form->employeesState() != VacationRequestController::EmployeesState::Loading; },
                               TestWait::boundMs);
    }
    static QCoro::Task<QList<VacationEmployee>> listed()
    {
        co_return QList<VacationEmployee>{{5, QStringLiteral("Bruna")}, {6, QStringLiteral("Caio")}};
    }
    static QCoro::Task<QList<VacationEmployee>> refused()
    {
        throw std::runtime_error("sem ranking");
        // Never reached, but it makes the function a coroutine. Without it the exception would
        // leave the call itself instead of being stored in the task and thrown where the task is
        // awaited.
        co_return {};
    }
    int sent() const { return backend.requestCount("POST", kFerias); }
};

} // namespace

class VacationControllersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this before the tests and their data functions, so the local days made by
    // entry() and the midnights expected in request bodies follow the clinic's clock.
    void initTestCase() { SignedIn::useClinicClock(); }

    void managers_data()
    {
        QTest::addColumn<QString>("cargo");
        QTest::addColumn<bool>("manager");
        QTest::newRow("admin") << "admin" << true;
        QTest::newRow("master") << "master" << true;
        QTest::newRow("gerente") << "gerente" << true;
        QTest::newRow("coordenador") << "coordenador" << false;
        QTest::newRow("colaborador") << "colaborador" << false;
    }
    // QTEST compares the result with the "manager" column of the current row. A coordenador counts
    // as no manager, like a colaborador.
    void managers()
    {
        QFETCH(QString, cargo);
        SignedInProfile p;
        QVERIFY(p.start(SignedIn::profile(cargo)));
        QTEST(VacationControlController::isManagerRole(&p.profiles), "manager");
    }
    void nobodyManagesWithoutAProfile()
    {
        // A provider that nobody signed in to and a null pointer give the same answer, so callers
        // need not check for either first.
        UserProfileProvider profiles;
        QVERIFY(!VacationControlController::isManagerRole(&profiles));
        QVERIFY(!VacationControlController::isManagerRole(nullptr));
    }

    void onlyRequestedOffersActions_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("actions");
        QTest::newRow("solicitada") << "solicitada" << true;
        // The status is compared with its case, so the capitalised form offers no actions.
        QTest::newRow("Solicitada") << "Solicitada" << false;
        QTest::newRow("aprovada") << "aprovada" << false;
        QTest::newRow("rejeitada") << "rejeitada" << false;
        QTest::newRow("desconhecido") << "desconhecido" << false;
    }
    void onlyRequestedOffersActions()
    {
        QFETCH(QString, status);
        QTEST(VacationControlController::offersActions(status), "actions");
    }

    // The current year first, no department; a department, then all again
    // without department_id; eleven years around the current one.
    void filtersShapeTheRequest()
    {
        Control c;
        QVERIFY(c.open());
        QCOMPARE(c.lastTableQuery(), u"year=2026"_qs);
        QCOMPARE(c.control->entries().size(), 2);
        QCOMPARE(c.control->yearChoices().size(), 11);
        // Five years on each side of the current one: 2026 - 5 = 2021 and 2026 + 5 = 2031, eleven
        // with 2026 itself.
        QCOMPARE(c.control->yearChoices().first(), 2021);
        QCOMPARE(c.control->yearChoices().last(), 2031);

        c.control->setDepartment(3);
        // The count is awaited before the query is read; otherwise lastTableQuery() could still
        // return that of the load before.
        QTRY_COMPARE(c.tableLoads(), 2);
        QCOMPARE(c.lastTableQuery(), u"year=2026&department_id=3"_qs);
        // Changing one filter keeps the other: department 3 stays in the query when the year
        // changes.
        c.control->setYear(2023);
        QTRY_COMPARE(c.tableLoads(), 3);
        QCOMPARE(c.lastTableQuery(), u"year=2023&department_id=3"_qs);
        // Clearing the department drops the parameter altogether instead of sending it empty.
        c.control->setDepartment(std::nullopt);
        QTRY_COMPARE(c.tableLoads(), 4);
        QCOMPARE(c.lastTableQuery(), u"year=2023"_qs);
    }

    void emptyAndFailedTables()
    {
        Control c;
        QVERIFY(c.open());
        // From here the new reply answers for the same path, and reload() takes the controller
        // from Loaded to Empty and then to Failed.
        c.backend.on("GET", kFerias, FakeReply::json(200, "[]"));
        c.control->reload();
        QTRY_COMPARE(c.control->state(), VacationControlController::State::Empty);
        c.backend.on("GET", kFerias, FakeReply::json(500, R"({"message": "falhou"})"));
        c.control->reload();
        QTRY_COMPARE(c.control->state(), VacationControlController::State::Failed);
        QVERIFY(c.control->error().contains(u"Falha ao carregar solicitações de férias."_qs));
    }

    void failedDepartmentsOnlyHideTheFilter()
    {
        // Built by hand, since Control::open() waits for the departments to be loaded and would
        // return false here.
        SignedInProfile p;
        p.backend.on("GET", kFerias, FakeReply::json(200, kTable));
        p.backend.on("GET", kDepartamentos, FakeReply::json(500, "{}"));
        QVERIFY(p.start());
        VacationControlController control(&p.profiles, 2026);
        control.start();
        // The two states are independent: the departments fail with a 500 while the table still
        // reaches Loaded.
        QTRY_COMPARE(control.departmentsState(), VacationControlController::DepartmentsState::Failed);
        QTRY_COMPARE(control.state(), VacationControlController::State::Loaded);
    }

    // An accepted decision reloads; a refused one says so in red and reloads nothing.
    void decisions()
    {
        Control c;
        QVERIFY(c.open());
        c.backend.on("PUT", kFerias + u"/1/status"_qs, FakeReply::json(200, R"({"message": "ok"})"));
        c.control->decide(1, QStringLiteral("aprovada"));
        QTRY_COMPARE(c.tableLoads(), 2);
        QCOMPARE(c.backend.requestCount("PUT", kFerias + u"/1/status"_qs), 1);
        // The reload must have finished before the next decision, so that the two steps don't
        // overlap and the count of 2 stays a firm base for the last check.
        QTRY_COMPARE(c.control->state(), VacationControlController::State::Loaded);

        c.backend.on("PUT", kFerias + u"/1/status"_qs,
                     FakeReply::json(409, R"({"message": "Esta solicitação de férias já foi decidida."})"));
        c.control->decide(1, QStringLiteral("rejeitada"));
        // One message after two decisions, and it is the refusal: the accepted decision gave no
        // feedback of its own.
        QTRY_COMPARE(c.messages.size(), 1);
        // The text is built of the action's prefix, the HTTP status and the server's message. The
        // parentheses around Feedback keep the macro from splitting its arguments at the comma
        // inside the braces.
        QCOMPARE(c.messages.first(),
                 (Feedback{u"Erro ao atualizar status: Erro 409: Esta solicitação de férias já foi decidida."_qs, Feedback::Error}));
        // Something that must not happen can't be polled for, so a stray reload gets a fixed time
        // to show up before the count is compared.
        QTest::qWait(50);
        QCOMPARE(c.tableLoads(), 2);
    }

    void dateChanges()
    {
        Control c;
        QVERIFY(c.open());
        c.backend.on("PUT", kFerias + u"/1"_qs, FakeReply::json(400, R"({"message": "Datas inválidas."})"));
        c.control->changeDates(1, QDate(2026, 7, 8), QDate(2026, 7, 22));
        QTRY_COMPARE(c.messages.size(), 1);
        QCOMPARE(c.messages.last(), (Feedback{u"Erro ao atualizar datas: Erro 400: Datas inválidas."_qs, Feedback::Error}));
        // Still the load from open(): a refused change of dates leaves the table alone.
        QCOMPARE(c.tableLoads(), 1);

        c.backend.on("PUT", kFerias + u"/1"_qs, FakeReply::json(200, R"({"message": "ok"})"));
        // The same call again after the refusal goes through. Unlike an accepted decision, an
        // accepted date change reports success as well as reloading.
        c.control->changeDates(1, QDate(2026, 7, 8), QDate(2026, 7, 22));
        QTRY_COMPARE(c.messages.size(), 2);
        QCOMPARE(c.messages.last(), (Feedback{u"Datas da solicitação atualizadas com sucesso!"_qs, Feedback::Success}));
        QTRY_COMPARE(c.tableLoads(), 2);
    }

    // Empty: all three marked, nothing sent. Then a double press sends one.
    void requestChecksAndSendsOnce()
    {
        RequestForm f;
        QVERIFY(f.open());
        // The three marks are set by this press. The count of one request at the end of the test
        // also covers it, so it has sent nothing.
        f.form->submit();
        QVERIFY(f.form->employeeMissing());
        QVERIFY(f.form->startMissing());
        QVERIFY(f.form->endMissing());

        f.form->setEmployee(5);
        f.form->pickStart(QDate(2026, 12, 20));
        f.form->pickEnd(QDate(2026, 12, 30));
        QVERIFY(!f.form->employeeMissing() && !f.form->startMissing() && !f.form->endMissing());
        f.form->submit();
        // Both presses run before the event loop gets a turn, so no reply can have come between
        // them. The first must mark the form busy at once for the second to be dropped.
        f.form->submit();
        QVERIFY(f.form->isBusy());
        QTRY_COMPARE(f.created, 1);
        QCOMPARE(f.sent(), 1);
        QCOMPARE(f.messages.last(), (Feedback{u"Solicitação de férias criada com sucesso!"_qs, Feedback::Success}));
        // The id goes out as a JSON number, without quotes. Observations nobody entered are sent
        // as an empty string, not left out.
        QVERIFY(f.backend.lastRequest().body.contains(R"("user_id":5)"));
        QVERIFY(f.backend.lastRequest().body.contains(R"("observations":"")"));
    }

    void refusedRequestKeepsEverything()
    {
        RequestForm f;
        QVERIFY(f.open());
        // Set after open(), which registers the accepting reply for the same path and would
        // otherwise replace this one.
        f.backend.on("POST", kFerias, FakeReply::json(409, R"({"message": "Sobreposição."})"));
        f.form->setEmployee(6);
        f.form->pickStart(QDate(2026, 12, 20));
        f.form->pickEnd(QDate(2026, 12, 22));
        f.form->submit();
        QTRY_COMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages.first(), (Feedback{u"Erro ao criar solicitação: Erro 409: Sobreposição."_qs, Feedback::Error}));
        QCOMPARE(f.created, 0);
        // No longer busy and with its employee and days kept, the form can be sent again without
        // filling it in anew.
        QVERIFY(!f.form->isBusy());
        QCOMPARE(f.form->employeeId(), std::optional<int>(6));
        QCOMPARE(f.form->period().end, std::optional<QDate>(QDate(2026, 12, 22)));
    }

    // The employees are the unfiltered ranking, those without points too.
    void employeesFromTheRanking()
    {
        SignedInProfile p;
        p.backend.on("GET", u"/api/ranking"_qs,
                     FakeReply::json(200, R"([{"id": 5, "name": "Bruna", "score": 40}, {"id": 6, "name": null, "score": 0}])"));
        QVERIFY(p.start());
        // Without a source argument the form takes its employees from /api/ranking.
        VacationRequestController form(QDate(2026, 12, 15));
        form.loadEmployees();
        QTRY_COMPARE(form.employeesState(), VacationRequestController::EmployeesState::Loaded);
        QVERIFY(p.backend.lastRequest().query.isEmpty());
        // The second row has no points and a null name. It still counts as an employee, and its
        // name is replaced by "Usuário Desconhecido".
        QCOMPARE(form.employees().size(), 2);
        QCOMPARE(form.employees().at(1).id, 6);
        QCOMPARE(form.employees().at(1).name, u"Usuário Desconhecido"_qs);
    }

    // Without the employee list no employee can be chosen and nothing goes out.
    void noListNoRequest()
    {
        RequestForm f;
        // open(false) succeeds because the load has ended, although in failure; the next line
        // tells the two apart.
        QVERIFY(f.open(false));
        QCOMPARE(f.form->employeesState(), VacationRequestController::EmployeesState::Failed);
        QVERIFY(f.form->error().contains(u"sem ranking"_qs));
        // This choice has no effect without a list, so employeeMissing() is true after the press
        // although both days are picked.
        f.form->setEmployee(5);
        f.form->pickStart(QDate(2026, 12, 20));
        f.form->pickEnd(QDate(2026, 12, 22));
        f.form->submit();
        QVERIFY(f.form->employeeMissing());
        QTest::qWait(50);
        QCOMPARE(f.sent(), 0);
    }

    // In the date editor a start after the end moves the end; one before
    // leaves it.
    void editedStartAfterEndMovesTheEnd()
    {
        // The period of the editor, tested without a controller. With an end on 20 July, a start
        // on the 5th leaves it, while a start on the 25th would pass it and so takes the end along
        // to the 25th. The request form behaves otherwise, as the next test shows.
        VacationPeriod period{QDate(2026, 7, 10), QDate(2026, 7, 20)};
        period.pickStart(QDate(2026, 7, 5));
        QCOMPARE(period.end, std::optional<QDate>(QDate(2026, 7, 20)));
        period.pickStart(QDate(2026, 7, 25));
        QCOMPARE(period.end, std::optional<QDate>(QDate(2026, 7, 25)));
    }

    // A request keeps both days as picked: an end first and a later start
    // leave the end where it was, and that request is not sent until the
    // end is picked again; then both go out as picked. The end's picker
    // starts at the start, or today.
    void requestKeepsTheDaysAsPicked()
    {
        RequestForm f;
        QVERIFY(f.open());
        // No start is picked yet, so the picker of the end begins at the today given to the form,
        // 15 December.
        QCOMPARE(f.form->endPickerFirst(), QDate(2026, 12, 15));
        f.form->setEmployee(5);
        f.form->pickEnd(QDate(2026, 12, 18));
        f.form->pickStart(QDate(2026, 12, 22));
        QCOMPARE(f.form->period().start, std::optional<QDate>(QDate(2026, 12, 22)));
        QCOMPARE(f.form->period().end, std::optional<QDate>(QDate(2026, 12, 18)));
        // The end on the 18th lies before the start on the 22nd. The form reports this through
        // endBeforeStart() instead of correcting either day.
        QVERIFY(f.form->endBeforeStart());
        QCOMPARE(f.form->endPickerFirst(), QDate(2026, 12, 22));
        f.form->submit();
        // The press was turned down before the form became busy, so no request is pending.
        QVERIFY(!f.form->isBusy());
        QTest::qWait(50);   // nothing to wait for: nothing is sent
        QCOMPARE(f.sent(), 0);

        f.form->pickEnd(QDate(2026, 12, 22));   // a single day
        // Only an end strictly before the start blocks the request; the same day for both is a
        // vacation of one day.
        QVERIFY(!f.form->endBeforeStart());
        f.form->submit();
        QTRY_COMPARE(f.created, 1);
        QCOMPARE(f.sent(), 1);
        const QByteArray body = f.backend.lastRequest().body;
        // The expected text stops after the milliseconds, so the check fixes the day and its
        // midnight but says nothing of a zone suffix.
        QVERIFY2(body.contains(R"("start_date":"2026-12-22T00:00:00.000)"), body.constData());
        QVERIFY2(body.contains(R"("end_date":"2026-12-22T00:00:00.000)"), body.constData());
    }

    // "covered" lists the days that must hold exactly one entry, "days" the number of distinct
    // days in the index. Together they show that no day beyond the covered ones was indexed.
    void dayIndex_data()
    {
        QTest::addColumn<QList<VacationEntry>>("entries");
        QTest::addColumn<QList<QDate>>("covered");
        QTest::addColumn<int>("days");
        QTest::newRow("10-12 July") << QList<VacationEntry>{entry(1, QDate(2025, 7, 10), QDate(2025, 7, 12))}
                                    << QList<QDate>{QDate(2025, 7, 10), QDate(2025, 7, 11), QDate(2025, 7, 12)} << 3;
        QTest::newRow("new year") << QList<VacationEntry>{entry(1, QDate(2024, 12, 30), QDate(2025, 1, 2))}
                                  << QList<QDate>{QDate(2024, 12, 30), QDate(2024, 12, 31), QDate(2025, 1, 1), QDate(2025, 1, 2)}
                                  << 4;
        // A reversed period is not swapped round: it covers no day at all.
        QTest::newRow("end before start") << QList<VacationEntry>{entry(1, QDate(2025, 7, 12), QDate(2025, 7, 10))}
                                          << QList<QDate>{} << 0;
        QTest::newRow("one day") << QList<VacationEntry>{entry(1, QDate(2025, 7, 10), QDate(2025, 7, 10))}
                                 << QList<QDate>{QDate(2025, 7, 10)} << 1;
        // Both periods include 11 July, but with the same id that day lists one entry, and the
        // total is three days instead of four.
        QTest::newRow("same id twice") << QList<VacationEntry>{entry(1, QDate(2025, 7, 10), QDate(2025, 7, 11)),
                                                               entry(1, QDate(2025, 7, 11), QDate(2025, 7, 12))}
                                       << QList<QDate>{QDate(2025, 7, 10), QDate(2025, 7, 11), QDate(2025, 7, 12)} << 3;
    }
    void dayIndex()
    {
        QFETCH(QList<VacationEntry>, entries);
        QFETCH(QList<QDate>, covered);
        const VacationDayIndex index(entries);
        QTEST(int(index.dayCount()), "days");
        for (QDate day : covered)
            QCOMPARE(index.entriesOn(day).size(), 1);
        // No row covers 9 July, so this holds for all of them, and a day without entries gives an
        // empty list.
        QVERIFY(index.entriesOn(QDate(2025, 7, 9)).isEmpty());
    }

    // Taken in slices (down to one entry a slice), the index is the one made
    // whole: the same days, the same entries in the same order.
    void indexInSlicesIsTheWholeIndex()
    {
        QList<VacationEntry> entries;
        const QDate first(2025, 7, 1);
        for (int i = 0; i < 60; ++i) {
            // Starts repeat every 17 entries and lengths run from one to five days, so many
            // periods overlap. For i = 8, id 9 starts on 9 July and, as 8 % 5 = 3, ends on the
            // 12th.
            entries << entry(i + 1, first.addDays(i % 17), first.addDays(i % 17 + i % 5),
                             i % 3 ? u"aprovada"_qs : u"solicitada"_qs);
        }
        // The same vacation twice, overlapping: listed once a day.
        entries << entry(7, first.addDays(6), first.addDays(9));
        // Id 7 now stands for 7 to 8 July as "solicitada" and for 7 to 10 July as "aprovada". The
        // comparisons below therefore also show that both ways of building settle the doubled days
        // alike.
        const VacationDayIndex whole(entries);
        // Deferred leaves the index empty at first: it has no days until indexMore() is called.
        VacationDayIndex sliced(entries, VacationDayIndex::Deferred{});
        QVERIFY(!sliced.complete());
        QCOMPARE(sliced.dayCount(), 0);
        int slices = 0;
        // A budget of zero still takes one entry per call, so the loop ends. The call that
        // finishes the index returns true and isn't counted: 61 entries give 60 slices.
        while (!sliced.indexMore(std::chrono::nanoseconds(0)))
            ++slices;
        QCOMPARE(slices, int(entries.size()) - 1);   // one entry a slice at the least
        QVERIFY(sliced.complete());
        QCOMPARE(sliced.dayCount(), whole.dayCount());
        // The last covered day is at most 16 + 4 = 20 days after the first, so the range also
        // compares empty days before and after the vacations.
        for (int d = -1; d < 40; ++d) {
            const QDate day = first.addDays(d);
            // Ids are compared instead of the pointers, as the two indexes need not point at the
            // same objects.
            QList<int> a, b;
            for (const VacationEntry *e : whole.entriesOn(day))
                a << e->id;
            for (const VacationEntry *e : sliced.entriesOn(day))
                b << e->id;
            QCOMPARE(b, a);
            QCOMPARE(sliced.statusesOn(day), whole.statusesOn(day));
        }
        QVERIFY(sliced.indexMore(std::chrono::nanoseconds(0)));   // nothing left
    }

    // A "Z" period counts the days of UTC, not of the clinic's clock.
    void zonedEntryKeyedByItsOwnDate()
    {
        VacationEntry e = entry(1, QDate(2025, 7, 10), QDate(2025, 7, 11));
        // 01:00 UTC is 22:00 of the day before in São Paulo. Converted to local time, the period
        // would shift to 9 and 10 July.
        e.startDate = *VacationDates::parse(u"2025-07-10T01:00:00.000Z"_qs);
        e.endDate = *VacationDates::parse(u"2025-07-11T01:00:00.000Z"_qs);
        const VacationDayIndex index({e});
        QCOMPARE(index.entriesOn(QDate(2025, 7, 10)).size(), 1);
        QCOMPARE(index.entriesOn(QDate(2025, 7, 11)).size(), 1);
        QVERIFY(index.entriesOn(QDate(2025, 7, 9)).isEmpty());   // 22:00 of the 9th in São Paulo
    }

    void dotsFollowFirstOccurrence()
    {
        const QDate day(2025, 7, 10);
        // Five entries but four dots: id 3 repeats the status of id 1 and adds none. Statuses
        // outside the usual three keep their own text and their place in the order.
        const VacationDayIndex index({entry(1, day, day, u"solicitada"_qs), entry(2, day, day, u"aprovada"_qs),
                                      entry(3, day, day, u"solicitada"_qs), entry(4, day, day, u"em análise"_qs),
                                      entry(5, day, day, u"cancelada"_qs)});
        QCOMPARE(index.statusesOn(day), (QStringList{u"solicitada"_qs, u"aprovada"_qs, u"em análise"_qs, u"cancelada"_qs}));
        QCOMPARE(index.entriesOn(day).first()->id, 1);
        QCOMPARE(index.entriesOn(day).size(), 5);
    }

    // Today selected at first; the same day again changes nothing.
    void calendarSelection()
    {
        SignedInProfile p;
        // The period from the 14th to the 16th includes the controller's today, the 15th, so the
        // selected day has an entry as soon as the load is done.
        p.backend.on("GET", kFerias,
                     FakeReply::json(200, R"([{"id": 1, "start_date": "2026-12-14", "end_date": "2026-12-16", "status": "aprovada"}])"));
        QVERIFY(p.start());
        VacationCalendarController calendar(QDate(2026, 12, 15));
        QSignalSpy changed(&calendar, &VacationCalendarController::changed);
        calendar.load();
        QTRY_COMPARE(calendar.state(), VacationCalendarController::State::Loaded);
        // The calendar asks for the vacations without a year or department, unlike the control's
        // table.
        QVERIFY(p.backend.lastRequest().query.isEmpty());
        QCOMPARE(calendar.selectedEntries().size(), 1);
        // Drops the signals of the load, so that the count below belongs to selectDay() alone.
        changed.clear();
        QVERIFY(!calendar.selectDay(QDate(2026, 12, 15)));
        QCOMPARE(changed.size(), 0);
        // A different day returns true and takes the focused day along, even when it has no
        // entries.
        QVERIFY(calendar.selectDay(QDate(2026, 12, 20)));
        QVERIFY(calendar.selectedEntries().isEmpty());
        QCOMPARE(calendar.focusedDay(), QDate(2026, 12, 20));
    }

    void suggestionStates()
    {
        SignedInProfile p;
        const QString path = QStringLiteral("/api/suggestions/anonymous");
        p.backend.on("GET", path, FakeReply::json(200, "[]"));
        QVERIFY(p.start(SignedIn::profile(u"admin"_qs)));
        // One controller goes through all three replies, so each refresh has to replace the state
        // left by the one before.
        AnonymousSuggestionsController suggestions;
        suggestions.refresh();
        QTRY_COMPARE(suggestions.state(), AnonymousSuggestionsController::State::Empty);
        p.backend.on("GET", path, FakeReply::json(403, R"({"message": "Acesso negado."})"));
        suggestions.refresh();
        QTRY_COMPARE(suggestions.state(), AnonymousSuggestionsController::State::Failed);
        // The status and the server's message stand alone here, without the action's prefix that
        // the vacation messages carry.
        QCOMPARE(suggestions.error(), u"Erro 403: Acesso negado."_qs);
        p.backend.on("GET", path,
                     FakeReply::json(200, R"([{"id": 1, "suggestion_text": "Mais cadeiras", "created_at": "2026-11-28T14:05:00.000Z"}])"));
        suggestions.refresh();
        // A failure isn't final: the next refresh that succeeds brings the list.
        QTRY_COMPARE(suggestions.state(), AnonymousSuggestionsController::State::Loaded);
        QCOMPARE(suggestions.suggestions().first().suggestionText, u"Mais cadeiras"_qs);
    }
};

QTEST_MAIN(VacationControllersTest)
#include "test_vacation_controllers.moc"
