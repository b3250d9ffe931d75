// Today's duty card without widgets: how rows, swaps and statuses become the
// card's lines, the shift under way, the elapsed-time phrase, who may act,
// the chips and counter, and the refreshes and status changes against the
// fake backend.

#include "support/signed_in.h"

#include "controllers/home/duty_card_controller.h"
#include "providers/user_profile_provider.h"

#include <QTest>

using namespace DutyCard;

namespace {

// Checks the duty card in two ways: table-driven tests call viewModel, formatElapsedTime,
// ShiftTime and mayAct directly with a fixed time, and the later tests run a DutyCardController
// against a fake backend. A refresh there needs three lists (schedules, swaps and statuses), so
// their replies are registered before refreshDutyData is called. Requests and replies pass through
// the event loop, which is why QTRY waits stand between an action and its checks. Every controller
// test builds its own Fixture, so neither replies nor messages carry over from one to the next.
const QString kSchedules = QStringLiteral("/api/escala-medica/schedules/today");
const QString kSwaps = QStringLiteral("/api/escala-medica/shift-changes/today");
const QString kStatuses = QStringLiteral("/api/duty-status/today");
const QString kSetStatus = QStringLiteral("/api/duty-status");

// The expected phrases are counted back from this moment: a confirmation at 09:57 is 3 minutes old
// and one at 08:30 is 90 minutes old. Moving it means working those phrases out again.
const QDateTime kNow(QDate(2026, 12, 14), QTime(10, 0));

QList<Json> list(const char *json)
{
    QList<Json> out;
    // The parsed temporary lives as long as the loop because the range is the temporary itself.
    // Looping over a part of it, such as an element reached by key, would leave a dangling
    // reference before C++23.
    for (const Json &j : Json::parse(json))
        out << j;
    return out;
}

// The controller is declared last and so destroyed first, while the profiles it points to and the
// message list its signal fills still exist. The feedback handler captures this, so a started
// Fixture must stay where it is.
struct Fixture : SignedInProfile {
    QList<Feedback> messages;
    std::unique_ptr<DutyCardController> duty;

    // Until this has returned true, duty is null; that is why the tests wrap the call in QVERIFY.
    // The default role is one that mayAct accepts.
    bool start(const QByteArray &profile = SignedIn::profile(QStringLiteral("gerente")))
    {
        if (!SignedInProfile::start(profile))
            return false;
        // The controller gets its time from this function, so its results don't depend on the day
        // or hour of the run.
        duty = std::make_unique<DutyCardController>(&profiles, [] { return kNow; });
        QObject::connect(duty.get(), &DutyCardController::feedback, [this](const Feedback &m) { messages << m; });
        return true;
    }
    // Only the schedule rows must be given; swaps and statuses default to empty lists. Registering
    // a path again afterwards replaces its reply, which the failed-load test relies on.
    void serve(const QByteArray &rows, const QByteArray &swaps = "[]", const QByteArray &statuses = "[]")
    {
        backend.on("GET", kSchedules, FakeReply::json(200, rows));
        backend.on("GET", kSwaps, FakeReply::json(200, swaps));
        backend.on("GET", kStatuses, FakeReply::json(200, statuses));
    }
    // Walks the whole record and keeps the last POST, because the reload after a status change
    // adds GETs behind it. Without a POST the result is a default-constructed request.
    RecordedRequest lastPost() const
    {
        RecordedRequest found;
        for (const RecordedRequest &r : backend.requests()) {
            if (r.method == "POST")
                found = r;
        }
        return found;
    }
    // Both halves are needed: with a unit chosen the view stays at Content while a refresh is
    // still running, so the view alone would report too early.
    bool loaded() const { return !duty->isLoading() && duty->view() == DutyCardController::View::Content; }
};

} // namespace

class DutyCardControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void viewModelOfARow_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QByteArray>("swaps");
        QTest::addColumn<QByteArray>("statuses");
        QTest::addColumn<QString>("dutyId");
        QTest::addColumn<QString>("shownName");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("note");   // empty: none
        QTest::addColumn<bool>("swapped");

        // The blanks after the name in "from" and before the unit are there on purpose: the swap
        // matches the row below only if both are compared trimmed.
        const QByteArray swap = R"([{"from":"Gustavo Henrique Peixoto ","to":"Isabela Drummond Serra","unit":" Centro"}])";
        const QByteArray row = R"({"name":"Gustavo Henrique Peixoto","unit":"Centro","shift_time":"07h00-19h00"})";
        // The id joins name, unit and shift text with hyphens, and a status finds its row by this
        // exact text. It keeps the scheduled person's name even when a swap puts someone else on
        // the card.
        const QString id = QStringLiteral("Gustavo Henrique Peixoto-Centro-07h00-19h00");

        // Name and unit each fall back to "N/A" while the shift text stays empty, so the id ends
        // in a hyphen.
        QTest::newRow("no name or unit") << QByteArray("{}") << QByteArray("[]") << QByteArray("[]") << "N/A-N/A-"
                                         << "N/A" << "presente" << "" << false;
        // An empty shift_time counts as absent: details takes its place, in the id too. The name
        // also shows the shortening: first and last words stay, those between become initials.
        QTest::newRow("details for an empty shift time")
            << QByteArray(R"({"name":"Ana Beatriz Souza Lima","unit":"Barra","shift_time":"","details":"Sobreaviso"})")
            << QByteArray("[]") << QByteArray("[]") << "Ana Beatriz Souza Lima-Barra-Sobreaviso" << "Ana B. S. Lima"
            << "presente" << "" << false;
        // The status names "Rui Lima" without the outer blanks, so its duty_id differs from the
        // row's id and the row keeps the default "presente".
        QTest::newRow("the id keeps the untrimmed name")
            << QByteArray(R"({"name":" Rui Lima ","unit":"Barra","shift_time":"07h00-19h00"})") << QByteArray("[]")
            << QByteArray(R"([{"duty_id":"Rui Lima-Barra-07h00-19h00","status":"confirmado"}])")
            << " Rui Lima -Barra-07h00-19h00" << " Rui Lima " << "presente" << "" << false;
        QTest::newRow("a trailing blank in from still swaps")
            << row << swap << QByteArray("[]") << id << "Isabela D. Serra" << "presente"
            << "Em troca com Gustavo Henrique Peixoto" << true;
        // 09:57 is 3 minutes before kNow, hence "agora há pouco". The confirmation note takes the
        // place of the swap note, yet swapped stays true.
        QTest::newRow("swapped, then confirmed")
            << row << swap
            << QByteArray(R"([{"duty_id":")" + id.toUtf8()
                          + R"(","status":"confirmado","confirmed_by_name":"Beatriz","confirmed_at":"2026-12-14T09:57:00"}])")
            << id << "Isabela D. Serra" << "confirmado" << "Confirmado por Beatriz agora há pouco (às 09:57)" << true;
        // 90 minutes are cut down to whole hours, so the note says 1h.
        QTest::newRow("ended over swapped")
            << row << swap
            << QByteArray(R"([{"duty_id":")" + id.toUtf8()
                          + R"(","status":"encerrado","confirmed_by_name":"Beatriz","confirmed_at":"2026-12-14T08:30:00"}])")
            << id << "Isabela D. Serra" << "encerrado" << "Encerrado por Beatriz há 1h (às 08:30)" << true;
        // The status itself applies without a confirmer; only the note needs one, and falls back
        // to the swap.
        QTest::newRow("a status without its confirmer keeps the swap note")
            << row << swap << QByteArray(R"([{"duty_id":")" + id.toUtf8() + R"(","status":"confirmado"}])") << id
            << "Isabela D. Serra" << "confirmado" << "Em troca com Gustavo Henrique Peixoto" << true;
        // "ontem" can't be read as a time, so the note is dropped, but the status still counts.
        QTest::newRow("an unreadable moment gives no confirmation note")
            << row << QByteArray("[]")
            << QByteArray(R"([{"duty_id":")" + id.toUtf8()
                          + R"(","status":"confirmado","confirmed_by_name":"Beatriz","confirmed_at":"ontem"}])")
            << id << "Gustavo H. Peixoto" << "confirmado" << "" << false;
        QTest::newRow("a swap without a unit never matches")
            << row << QByteArray(R"([{"from":"Gustavo Henrique Peixoto","to":"Isabela Drummond Serra"}])")
            << QByteArray("[]") << id << "Gustavo H. Peixoto" << "presente" << "" << false;
    }
    void viewModelOfARow()
    {
        QFETCH(QByteArray, row);
        QFETCH(QByteArray, swaps);
        QFETCH(QByteArray, statuses);
        const DutyViewModel m = viewModel(Json::parse(row.toStdString()), list(swaps.constData()),
                                          list(statuses.constData()), kNow);
        QTEST(m.dutyId, "dutyId");
        QTEST(m.shownName, "shownName");
        QTEST(m.status, "status");
        // An absent note and an empty one look the same here.
        QTEST(m.note.value_or(QString()), "note");
        QTEST(m.swapped, "swapped");
        // For the usual row this is "07h00-19h00 | Centro". The left part comes from shiftText
        // itself, so the check covers how the line is put together, not how the shift is chosen.
        QCOMPARE(m.shiftLine, shiftText(Json::parse(row.toStdString())) + " | " + m.unit);
    }

    // Units are cut, not rounded: 359 s is 5 whole minutes and still "agora há pouco", 360 s
    // reaches 6 and switches to a number, and 30 h gives one day.
    void elapsedTime_data()
    {
        QTest::addColumn<int>("secondsAgo");
        QTest::addColumn<QString>("text");
        QTest::newRow("59 s") << 59 << "agora mesmo";
        QTest::newRow("3 min") << 180 << "agora há pouco";
        QTest::newRow("5 min 59 s") << 359 << "agora há pouco";
        QTest::newRow("6 min") << 360 << "há 6m";
        QTest::newRow("90 min") << 5400 << "há 1h";
        QTest::newRow("30 h") << 30 * 3600 << "há 1d";
        QTest::newRow("in the future") << -600 << "agora mesmo";
    }
    void elapsedTime()
    {
        QFETCH(int, secondsAgo);
        QTEST(formatElapsedTime(kNow.addSecs(-secondsAgo), kNow), "text");
    }

    void shiftRunning_data()
    {
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QTime>("at");
        QTest::addColumn<bool>("running");
        // Both spellings, with "h" and with a colon, must behave alike. The start and the end are
        // both outside the shift: at 07:00 sharp it isn't running yet, at 19:00 sharp no longer.
        for (const char *shift : {"07h00-19h00", "07:00-19:00"}) {
            QTest::addRow("%s at its start", shift) << QString::fromLatin1(shift) << QTime(7, 0) << false;
            QTest::addRow("%s inside", shift) << QString::fromLatin1(shift) << QTime(12, 30) << true;
            QTest::addRow("%s at its end", shift) << QString::fromLatin1(shift) << QTime(19, 0) << false;
        }
        // Without minutes the text isn't taken as a shift, so even noon doesn't count as inside.
        QTest::newRow("hours only") << "07h-19h" << QTime(12, 0) << false;
        QTest::newRow("across midnight, late") << "22h00-07h00" << QTime(23, 0) << false;
        QTest::newRow("across midnight, early") << "22h00-07h00" << QTime(3, 0) << false;
        QTest::newRow("free text") << "Plantão de sábado" << QTime(12, 0) << false;
    }
    void shiftRunning()
    {
        QFETCH(QString, shift);
        QFETCH(QTime, at);
        const QDateTime now(kNow.date(), at);
        // The text holds only times of day; the date passed in places them on the day being
        // tested.
        QTEST(ShiftTime::fromString(shift, now.date()).isRunning(now), "running");
    }

    // Four roles suffice by themselves. A colaborador gets in only through the function, and
    // "Recepcionista" alone isn't enough.
    void mayActByRoleOrFunction_data()
    {
        QTest::addColumn<QByteArray>("profile");   // empty: nobody signed in
        QTest::addColumn<bool>("mayAct");
        for (const char *cargo : {"admin", "master", "coordenador", "gerente"})
            QTest::newRow(cargo) << SignedIn::profile(QString::fromLatin1(cargo)) << true;
        QTest::newRow("colaborador") << SignedIn::profile() << false;
        QTest::newRow("colaborador, Recepcionista Master")
            << SignedIn::profile(QStringLiteral("colaborador"), QStringLiteral("Recepcionista Master")) << true;
        QTest::newRow("colaborador, Recepcionista")
            << SignedIn::profile(QStringLiteral("colaborador"), QStringLiteral("Recepcionista")) << false;
        QTest::newRow("no profile") << QByteArray() << false;
    }
    void mayActByRoleOrFunction()
    {
        QFETCH(QByteArray, profile);
        QTEST(DutyCard::mayAct(profile.isEmpty() ? std::nullopt
                                                 : std::optional(UserProfile::fromJson(Json::parse(profile.toStdString())))),
              "mayAct");
    }

    // Chips in character-code order; a chip filters the list and the counter
    // and, pressed again, shows every unit.
    void chipsFilterListAndCounter()
    {
        Fixture f;
        QVERIFY(f.start());
        f.serve(R"([{"name":"A","unit":"barra","shift_time":"07h00-19h00"},
                    {"name":"B","unit":"Zona Sul","shift_time":"07h00-19h00"},
                    {"name":"C","unit":"Árvore","shift_time":"07h00-19h00"},
                    {"name":"D","unit":"Zona Sul","shift_time":"19h00-23h00"}])",
                "[]", R"([{"duty_id":"B-Zona Sul-07h00-19h00","status":"confirmado"},
                          {"duty_id":"D-Zona Sul-19h00-23h00","status":"encerrado"}])");
        // Before the first load there isn't even a "Todas" chip.
        QVERIFY(f.duty->chips().isEmpty());
        f.duty->refreshDutyData();
        QTRY_VERIFY(f.loaded());
        // "Z" (U+005A) comes before "b" (U+0062) and "Á" (U+00C1), so a locale-aware sort would
        // break this order. Zona Sul has two rows but one chip.
        QCOMPARE(f.duty->chips(), (QStringList{u"Todas"_qs, u"Zona Sul"_qs, u"barra"_qs, u"Árvore"_qs}));
        // One of four: only "confirmado" counts, so D, already "encerrado", adds to the total
        // alone.
        QCOMPARE(f.duty->counter(), (Counter{1, 4}));
        QCOMPARE(f.duty->selectedChip(), u"Todas"_qs);

        f.duty->tapChip(u"Zona Sul"_qs);
        QCOMPARE(f.duty->selectedChip(), u"Zona Sul"_qs);
        QCOMPARE(f.duty->counter(), (Counter{1, 2}));
        QCOMPARE(f.duty->models().size(), 2);
        f.duty->tapChip(u"barra"_qs);
        QCOMPARE(f.duty->counter(), (Counter{0, 1}));
        f.duty->tapChip(u"barra"_qs);
        QVERIFY(!f.duty->selectedUnit());
        QCOMPARE(f.duty->models().size(), 4);
        f.duty->tapChip(u"Árvore"_qs);
        f.duty->tapChip(u"Todas"_qs);
        QVERIFY(!f.duty->selectedUnit());
        // Choosing chips works on the loaded rows and sends no request.
        QCOMPARE(f.backend.requestCount("GET", kSchedules), 1);
    }

    // Two refreshes whose replies come in reverse order: the later one is
    // shown. While a refresh runs with a unit chosen, the lists stay.
    void theLatestRefreshWins()
    {
        Fixture f;
        QVERIFY(f.start());
        int served = 0;
        f.backend.on("GET", kSchedules, [&](const RecordedRequest &) {
            // The number is given when a request arrives, not when its reply is released, so the
            // name tells which refresh a reply belongs to.
            ++served;
            return FakeReply::json(200, QStringLiteral(R"([{"name":"Médico %1","unit":"Centro","shift_time":"x"}])")
                                            .arg(served)
                                            .toUtf8());
        });
        f.backend.on("GET", kSwaps, FakeReply::json(200, "[]"));
        f.backend.on("GET", kStatuses, FakeReply::json(200, "[]"));
        f.backend.hold("GET", kSchedules);
        // The second refresh once the first one's request has arrived, so
        // that the held replies stand in the order of the refreshes.
        f.duty->refreshDutyData();
        QTRY_COMPARE(f.backend.heldCount(), 1);
        f.duty->refreshDutyData();
        QCOMPARE(f.duty->view(), DutyCardController::View::Progress);
        QTRY_COMPARE(f.backend.heldCount(), 2);
        // Index 1 is the second refresh's reply, which thus overtakes the first.
        f.backend.release(1);
        QTRY_VERIFY(f.loaded());
        QCOMPARE(f.duty->models().value(0).scheduledName, u"Médico 2"_qs);
        f.backend.release(0);
        // Nothing visible should happen, so there is no condition to wait for; the pause gives the
        // late reply time to do harm.
        QTest::qWait(100);
        QCOMPARE(f.duty->models().value(0).scheduledName, u"Médico 2"_qs);

        f.duty->tapChip(u"Centro"_qs);
        f.duty->refreshDutyData();
        QCOMPARE(f.duty->view(), DutyCardController::View::Content);
        QCOMPARE(f.duty->models().size(), 1);
        // The hold is still in force, so the third refresh waits as well and the checks above see
        // the old list.
        QTRY_COMPARE(f.backend.heldCount(), 1);
        f.backend.release();
        QTRY_VERIFY(!f.duty->isLoading());
        QCOMPARE(f.duty->models().value(0).scheduledName, u"Médico 3"_qs);
        QCOMPARE(f.duty->selectedUnit(), std::optional<QString>(u"Centro"_qs));
    }

    void aFailedLoadShowsItsError()
    {
        Fixture f;
        QVERIFY(f.start());
        f.serve("[]");
        // One failing list out of three is enough for the error view. The text is the client's
        // own; the server's "x" doesn't appear in it.
        f.backend.on("GET", kStatuses, FakeReply::json(500, R"({"message":"x"})"));
        f.duty->refreshDutyData();
        QTRY_COMPARE(f.duty->view(), DutyCardController::View::Error);
        QCOMPARE(f.duty->message(), u"Erro: Erro 500: Falha ao carregar status dos plantões."_qs);
    }

    // Confirming sends the signed-in user's id and reloads with a green
    // message; ending tells in red; a refusal says so and reloads nothing.
    void statusChanges()
    {
        Fixture f;
        QVERIFY(f.start());
        f.serve(R"([{"name":"Ana Beatriz Souza Lima","unit":"Centro","shift_time":"07h00-19h00"}])");
        int setStatus = 200;
        // The handler reads setStatus by reference, so assigning 403 later changes the reply
        // without registering it again.
        f.backend.on("POST", kSetStatus, [&](const RecordedRequest &) {
            return FakeReply::json(setStatus, setStatus == 200 ? R"({"message":"ok"})" : R"({"message":"Acesso negado."})");
        });
        f.duty->refreshDutyData();
        QTRY_VERIFY(f.loaded());
        // A copy, because the reloads below replace the controller's list while the same row is
        // still used.
        const DutyViewModel row = f.duty->models().value(0);

        f.duty->confirmPresence(row);
        QTRY_COMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages.constLast(), (Feedback{u"Ana B. S. Lima confirmado(a)."_qs, Feedback::Success}));
        // Parsing and dumping again takes differences in spacing out of the comparison.
        QCOMPARE(QString::fromStdString(Json::parse(f.lastPost().body.toStdString()).dump()),
                 QStringLiteral(R"({"duty_id":"Ana Beatriz Souza Lima-Centro-07h00-19h00","status":"confirmado","user_id":7})"));
        // Two: the first load and the reload after the change. The message can come before the
        // reload's request, hence the wait.
        QTRY_COMPARE(f.backend.requestCount("GET", kSchedules), 2);

        f.duty->endDuty(row);
        QTRY_COMPARE(f.messages.size(), 2);
        QCOMPARE(f.messages.constLast(), (Feedback{u"Ana B. S. Lima encerrado(a)."_qs, Feedback::Error}));
        QTRY_COMPARE(f.backend.requestCount("GET", kSchedules), 3);

        setStatus = 403;
        f.duty->confirmPresence(row);
        QTRY_COMPARE(f.messages.size(), 3);
        QCOMPARE(f.messages.constLast().kind, Feedback::Error);
        QCOMPARE(f.messages.constLast().text, u"Erro ao atualizar status: Erro 403: Falha ao atualizar o status do plantão."_qs);
        // Gives an unwanted reload time to reach the backend, as the count would otherwise be
        // right merely for being read too soon.
        QTest::qWait(100);
        QCOMPARE(f.backend.requestCount("GET", kSchedules), 3);
    }
};

// The test class is declared in this .cpp, so its moc output has to be included after it; without
// that the class doesn't link.
QTEST_MAIN(DutyCardControllerTest)
#include "test_duty_card_controller.moc"
