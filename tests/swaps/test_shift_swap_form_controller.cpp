// The shift-swap request form's rules without widgets: the request's body
// and key order, what the check refuses, one request at a time, no request
// without a profile or a colleague list, a refusal that keeps everything,
// and the reset after the dialog closed.

#include "support/signed_in.h"

#include "controllers/swaps/shift_swap_form_controller.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The times set before sending: (slot, time) pairs.
using SlotTimes = QList<std::pair<int, QTime>>;

// The canned reply, the hold and posts() share this path, so the counter looks at the same route
// that answers the form.
const QString kRequests = QStringLiteral("/api/shift-change-requests");
// Positions matter as much as ids, since a colleague is chosen by index: 0 is id 3, 1 is id 7 and
// 2 is id 8. Reordering the list would break the swap_user_id expected in the bodies and the id
// checked after the reset.
const QByteArray kUsers = R"({"users":[{"id":3,"nome":"Fernanda Alves Ribeiro","cargo":"gerente"},
                                      {"id":7,"nome":"Ana"},{"id":8,"nome":"Patrícia Gomes da Silva"}]})";

using Slot = ShiftSwapFormController::TimeSlot;
using Field = ShiftSwapFormController::Field;

// The backend and the profiles come from the base, so they exist before the controller that is
// given the address of profiles and are destroyed after it. The two lambdas in open() record what
// the controller reports, so the tests can compare whole message lists.
struct Form : SignedInProfile {
    std::unique_ptr<ShiftSwapFormController> form;
    QList<Feedback> messages;
    int sent = 0;

    // Empty arguments select the failure cases: an empty profile starts the backend alone, without
    // signing a profile in, and empty users make the list answer 500. True means the list has
    // settled, loaded or failed alike, so a test that depends on the outcome has to check
    // usersState() itself.
    bool open(const QByteArray &profile = SignedIn::profile(u"colaborador"_qs, {}, u"Ana Carolina Santos"_qs),
              const QByteArray &users = kUsers)
    {
        backend.on("GET", "/api/users", FakeReply::json(users.isEmpty() ? 500 : 200, users.isEmpty() ? "{}" : users));
        backend.on("POST", kRequests, FakeReply::json(201, R"({"id":10})"));
        if (!(profile.isEmpty() ? backend.start() : start(profile)))
            return false;
        // The signals are connected before loadUsers(), so feedback given during the load is
        // recorded too.
        form = std::make_unique<ShiftSwapFormController>(&profiles);
        QObject::connect(form.get(), &ShiftSwapFormController::feedback, [this](const Feedback &m) { messages.append(m); });
        QObject::connect(form.get(), &ShiftSwapFormController::sent, [this] { ++sent; });
        form->loadUsers();
        // Failed ends the wait as well as Loaded; waiting for Loaded alone would run into the time
        // limit in the row where the list fails.
        return QTest::qWaitFor([this] { return form->usersState() != ShiftSwapFormController::UsersState::Loading; },
                               TestWait::boundMs);
    }
    // Both dates and the colleague Patrícia (id 8).
    void fillRequired()
    {
        // A day above 12 in the new date makes the order of the written form visible: 14 June has
        // to come out as "14/06/2025". Index 2 below becomes swap_user_id 8.
        form->setOldDate(QDate(2025, 6, 7));
        form->setNewDate(QDate(2025, 6, 14));
        form->chooseColleague(2);
    }
    // Counts requests that have arrived, including one whose reply is still held: the test of the
    // second press reads 1 here before it releases anything.
    int posts() const { return backend.requestCount("POST", kRequests); }
    // Takes the last request on whatever path, so it is the form's body only once the POST has
    // arrived; theRequestBody() waits for sent first.
    QString lastBody() const { return QString::fromUtf8(backend.lastRequest().body); }
};

} // namespace

// There is no init() here: each test builds its own Form, so no backend, message or field value
// carries over from one test or data row to the next.
class ShiftSwapFormControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The fifteen keys in the backend's order; times as pt-BR writes them
    // ("HH:mm"), an unset one null, the observations as typed.
    void theRequestBody_data()
    {
        // The slot is stored as a plain int in the pair and cast back to Slot in the test, which
        // lets a row list just the times it sets.
        QTest::addColumn<SlotTimes>("times");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("observations");
        QTest::addColumn<QString>("body");
        // The part of the body that is the same in the three rows, up to the first time. The rows
        // write out the remaining keys in full, since the comparison is on text and a moved key
        // must fail.
        const QString head = u"{\"requester_user_id\":7,\"requester_user_name\":\"Ana Carolina Santos\","
                             "\"swap_user_id\":8,\"original_date\":\"07/06/2025\","_qs;
        // An empty reason means that setReason() is not called, so this row also fixes the reason
        // a fresh form sends: "Compromisso Pessoal".
        QTest::newRow("dates and colleague only")
            << SlotTimes{} << QString() << QString()
            << head + u"\"original_shift_start\":null,\"original_shift_end\":null,"
                      "\"original_break_start\":null,\"original_break_end\":null,\"new_date\":\"14/06/2025\","
                      "\"new_shift_start\":null,\"new_shift_end\":null,\"new_break_start\":null,\"new_break_end\":null,"
                      "\"reason\":\"Compromisso Pessoal\",\"observations\":\"\"}"_qs;
        // One time set alone changes its own key and no other: 10:15 appears as original_break_end
        // while the break's start stays null, so half a pair is neither refused nor completed.
        QTest::newRow("only the end of the old break")
            << SlotTimes{{int(Slot::OldBreakEnd), QTime(10, 15)}} << QString() << QString()
            << head + u"\"original_shift_start\":null,\"original_shift_end\":null,"
                      "\"original_break_start\":null,\"original_break_end\":\"10:15\",\"new_date\":\"14/06/2025\","
                      "\"new_shift_start\":null,\"new_shift_end\":null,\"new_break_start\":null,\"new_break_end\":null,"
                      "\"reason\":\"Compromisso Pessoal\",\"observations\":\"\"}"_qs;
        // No time is compared with another: an end before its start goes as it is.
        QTest::newRow("everything")
            << SlotTimes{{int(Slot::OldShiftStart), QTime(19, 0)},
                                            {int(Slot::OldShiftEnd), QTime(7, 5)},
                                            {int(Slot::OldBreakStart), QTime(0, 30)},
                                            {int(Slot::OldBreakEnd), QTime(1, 0)},
                                            {int(Slot::NewShiftStart), QTime(7, 0)},
                                            {int(Slot::NewShiftEnd), QTime(13, 0)},
                                            {int(Slot::NewBreakStart), QTime(10, 0)},
                                            {int(Slot::NewBreakEnd), QTime(10, 15)}}
            << u"Curso/Treinamento"_qs << u"  Curso de \"suporte\"\nà noite "_qs
            << head + u"\"original_shift_start\":\"19:00\",\"original_shift_end\":\"07:05\","
                      "\"original_break_start\":\"00:30\",\"original_break_end\":\"01:00\",\"new_date\":\"14/06/2025\","
                      "\"new_shift_start\":\"07:00\",\"new_shift_end\":\"13:00\",\"new_break_start\":\"10:00\","
                      "\"new_break_end\":\"10:15\",\"reason\":\"Curso/Treinamento\","
                      "\"observations\":\"  Curso de \\\"suporte\\\"\\nà noite \"}"_qs;
    }
    // The body is compared as a string and not as parsed JSON, because parsing would hide a
    // changed key order, a missing null or different escaping.
    void theRequestBody()
    {
        QFETCH(SlotTimes, times);
        QFETCH(QString, reason);
        QFETCH(QString, observations);
        QFETCH(QString, body);
        Form f;
        QVERIFY(f.open());
        f.fillRequired();
        for (const auto &[slot, time] : times)
            f.form->setTime(Slot(slot), time);
        if (!reason.isEmpty())
            f.form->setReason(reason);
        // Called even for an empty text, which has to arrive as "" and not as null, unlike an
        // unset time.
        f.form->setObservations(observations);
        f.form->submit();
        // submit() returns before the reply is handled, so the count, the body and the message are
        // read only after the sent signal has come.
        QTRY_COMPARE(f.sent, 1);
        QCOMPARE(f.posts(), 1);
        QCOMPARE(f.lastBody(), body);
        // Comparing the whole list also proves that nothing else was reported along the way.
        QCOMPARE(f.messages, (QList<Feedback>{{u"Solicitação de troca enviada com sucesso!"_qs, Feedback::Success}}));
        QVERIFY(!f.form->isSending());
    }

    // Each missing field is named and nothing is sent; a colleague cannot be
    // chosen while the list has not loaded.
    void theCheckRefusesAnIncompleteForm_data()
    {
        QTest::addColumn<bool>("dates");
        QTest::addColumn<bool>("colleague");
        QTest::addColumn<bool>("usersFail");
        QTest::addColumn<QList<Field>>("missing");
        // The lists are compared in order, so the check has to report the old date, then the new
        // date, then the colleague, whatever else is missing.
        QTest::newRow("nothing") << false << false << false
                                 << QList<Field>{Field::OldDate, Field::NewDate, Field::Colleague};
        QTest::newRow("no colleague") << true << false << false << QList<Field>{Field::Colleague};
        QTest::newRow("no dates") << false << true << false << QList<Field>{Field::OldDate, Field::NewDate};
        // With the dates set, the failed list alone keeps the form from being complete: no
        // colleague is there to pick, so the field stays missing and the form cannot be sent.
        QTest::newRow("the list failed") << true << false << true << QList<Field>{Field::Colleague};
    }
    void theCheckRefusesAnIncompleteForm()
    {
        QFETCH(bool, dates);
        QFETCH(bool, colleague);
        QFETCH(bool, usersFail);
        QFETCH(QList<Field>, missing);
        Form f;
        // The empty array makes open() answer the list with 500; open() still returns true, and
        // the next check tells the two outcomes apart.
        QVERIFY(f.open(SignedIn::profile(), usersFail ? QByteArray() : kUsers));
        QCOMPARE(f.form->usersState(), usersFail ? ShiftSwapFormController::UsersState::Failed
                                                 : ShiftSwapFormController::UsersState::Loaded);
        if (dates) {
            f.form->setOldDate(QDate(2025, 6, 7));
            f.form->setNewDate(QDate(2025, 6, 14));
        }
        if (colleague)
            f.form->chooseColleague(0);
        f.form->submit();
        // Read directly after submit() without waiting: the check runs inside the call, before any
        // request could be made.
        QCOMPARE(f.form->missing(), missing);
        // A request that must not exist has no signal to wait for, so the event loop runs for 50
        // ms to let a wrongly sent one arrive before the count.
        QTest::qWait(50);
        QCOMPARE(f.posts(), 0);
        QVERIFY(f.messages.isEmpty());
    }

    void nothingIsSentWhileTheListLoads()
    {
        Form f;
        QVERIFY(f.open());
        // The hold is set after open() has finished its own load, so it catches the list request
        // of the second controller and not that of the first.
        f.backend.hold("GET", u"/api/users"_qs);
        ShiftSwapFormController loading(&f.profiles);
        loading.loadUsers();
        // Once the request is held, the list is certain to be still loading while the fields are
        // set and the form is submitted.
        QTRY_COMPARE(f.backend.heldCount(), 1);
        loading.setOldDate(QDate(2025, 6, 7));
        loading.setNewDate(QDate(2025, 6, 14));
        loading.chooseColleague(0);   // there is none yet
        loading.submit();
        QCOMPARE(loading.missing(), QList<Field>{Field::Colleague});
        f.backend.release();
        QTRY_COMPARE(loading.usersState(), ShiftSwapFormController::UsersState::Loaded);
        // The arrival of the list does not send the earlier, refused submission after all.
        QCOMPARE(f.posts(), 0);
    }

    void withoutAProfileNothingIsSent()
    {
        Form f;
        // Only the profile is absent: the backend runs and fillRequired() completes the fields, so
        // the error cannot come from the check for missing ones.
        QVERIFY(f.open(QByteArray()));
        f.fillRequired();
        f.form->submit();
        QCOMPARE(f.messages, (QList<Feedback>{{u"Erro: Perfil do usuário não encontrado."_qs, Feedback::Error}}));
        QTest::qWait(50);
        QCOMPARE(f.posts(), 0);
    }

    void aSecondPressWhileSendingSendsNothing()
    {
        Form f;
        QVERIFY(f.open());
        // Without the hold the first reply could arrive before the second press, which would then
        // be a legitimate new request.
        f.backend.hold("POST", kRequests);
        f.fillRequired();
        QSignalSpy changed(f.form.get(), &ShiftSwapFormController::changed);
        f.form->submit();
        QVERIFY(f.form->isSending());
        f.form->submit();
        QTRY_COMPARE(f.backend.heldCount(), 1);
        // The first request is already held here; the extra wait gives a second one the time to
        // show up in posts().
        QTest::qWait(50);
        QCOMPARE(f.posts(), 1);
        f.backend.release();
        QTRY_COMPARE(f.sent, 1);
        QVERIFY(!f.form->isSending());
    }

    // A refusal says why and keeps every value for another try.
    void aRefusalKeepsTheForm()
    {
        Form f;
        QVERIFY(f.open());
        // Replaces the 201 that open() registered for the same path, so it has to come after
        // open().
        f.backend.on("POST", kRequests, FakeReply::json(400, R"({"message":"Motivo inválido."})"));
        f.fillRequired();
        f.form->setTime(Slot::NewShiftStart, QTime(13, 0));
        f.form->setReason(u"Outro"_qs);
        f.form->setObservations(u"Viagem"_qs);
        f.form->submit();
        QTRY_COMPARE(f.messages.size(), 1);
        // The backend's own "Motivo inválido." does not appear: the text is made of the status and
        // a fixed phrase.
        QCOMPARE(f.messages.constFirst(),
                 (Feedback{u"Erro ao enviar solicitação: Erro 400: Falha ao criar solicitação de troca."_qs,
                           Feedback::Error}));
        QCOMPARE(f.sent, 0);
        QVERIFY(!f.form->isSending());
        QCOMPARE(f.form->oldDate(), std::optional<QDate>(QDate(2025, 6, 7)));
        QCOMPARE(f.form->time(Slot::NewShiftStart), std::optional<QTime>(QTime(13, 0)));
        QCOMPARE(f.form->colleagueIndex(), std::optional<int>(2));
        QCOMPARE(f.form->reason(), u"Outro"_qs);
        QCOMPARE(f.form->observations(), u"Viagem"_qs);
    }

    // The dialog closed: dates, times, observations and the check's marks
    // go; the colleague and the reason stay for the next opening.
    void theResetKeepsTheColleagueAndTheReason()
    {
        Form f;
        QVERIFY(f.open());
        // The old date is left out on purpose: the submission stops at the check and leaves a mark
        // for resetForm() to clear, without any request.
        f.form->setNewDate(QDate(2025, 6, 14));
        f.form->chooseColleague(1);
        f.form->setTime(Slot::OldShiftStart, QTime(7, 0));
        f.form->setReason(u"Compromisso Médico"_qs);
        f.form->setObservations(u"Consulta"_qs);
        f.form->submit();
        QCOMPARE(f.form->missing(), QList<Field>{Field::OldDate});
        f.form->resetForm();
        QVERIFY(!f.form->oldDate() && !f.form->newDate());
        for (int slot = 0; slot < ShiftSwapFormController::timeSlotCount; ++slot)
            QVERIFY(!f.form->time(Slot(slot)));
        QVERIFY(f.form->observations().isEmpty());
        QVERIFY(f.form->missing().isEmpty());
        // The first half guards the dereference of an empty optional. Index 1 of kUsers is id 7,
        // compared as a JSON number.
        QVERIFY(f.form->colleagueId() && *f.form->colleagueId() == Json(7));
        QCOMPARE(f.form->reason(), u"Compromisso Médico"_qs);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(ShiftSwapFormControllerTest)
#include "test_shift_swap_form_controller.moc"
