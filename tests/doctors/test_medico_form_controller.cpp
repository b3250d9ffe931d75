// The doctor form's rules without widgets: initials, the sub-specialty
// split, the hours' time texts and order, and the body the save sends.

#include "support/medico_records.h"
#include "support/await_task.h"
#include "support/fake_backend.h"
#include "support/test_env.h"

#include "controllers/doctors/medico_form_controller.h"
#include "controllers/doctors/weekly_hours.h"
#include "utils/api_constants.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using MedicoRecords::slot;

// A complete form. The name starts with a space and the specialty ends with one; the creation test
// expects both to be sent unchanged, while the sub-specialties are split and trimmed.
MedicoFormFields fields()
{
    MedicoFormFields f;
    f.nome = QStringLiteral(" Ana Beatriz Lima");
    f.iniciais = QStringLiteral("ABL");
    f.especialidadePrincipal = QStringLiteral("Cardiologia ");
    f.crm = QStringLiteral("CRM-RJ 1234");
    f.subEspecialidades = QStringLiteral("Arritmia, Ecocardiografia");
    f.unidade = QStringLiteral("Varena Centro");
    f.sexo = QStringLiteral("F");
    f.colorTheme = QStringLiteral("blue");
    return f;
}

} // namespace

// The tables check static functions without a controller or a network. The last three tests then
// run a whole submit() against the fake backend, where the outcome shows in three places: the
// saved signal, the feedback messages and the request received.
class MedicoFormControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        // Three words are left once the spaces are dropped, so neither the doubled space nor those
        // at the ends give an empty initial.
        QTest::newRow("spaces at the ends and doubled") << "  ana  beatriz lima " << "ABL";
        QTest::newRow("one word") << "Helena" << "H";
        // No word is skipped and there is no limit on length: João, da, Silva, de, Sá give five
        // letters, the small ones raised to capitals.
        QTest::newRow("connecting words count") << "João da Silva de Sá" << "JDSDS";
        QTest::newRow("accented first letter") << "élida ramos" << "ÉR";
        // A character outside the basic plane is two UTF-16 units: taken
        // whole, never as the "?" half of it.
        QTest::newRow("a word that starts with an emoji") << "Ana 😀Silva" << "A😀";
        // The thumb and its skin tone are two code points shown as one character; cutting after
        // the first would change its colour.
        QTest::newRow("an emoji with its skin tone") << "👍🏽 Lima" << "👍🏽L";
        // The name holds a plain "e" followed by the combining accent U+0301, bytes CC 81 in
        // UTF-8. Both are kept and the letter is raised, without merging them into a single "É".
        // The hex escapes end where they should because "l" and "R" are not hex digits.
        QTest::newRow("a letter and its combining accent") << QString::fromUtf8("e\xCC\x81lida Ramos") << QString::fromUtf8("E\xCC\x81R");
        QTest::newRow("only spaces") << "   " << "";
        QTest::newRow("empty") << "" << "";
    }
    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(MedicoFormController::generateInitials(name), initials);
    }

    void subSpecialtySplit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("space after each comma") << "Arritmia, Eco, Holter" << QStringList{"Arritmia", "Eco", "Holter"};
        // Empty parts are kept, not dropped: two commas in a row give three entries.
        QTest::newRow("two commas in a row") << "Arritmia,,Eco" << QStringList{"Arritmia", "", "Eco"};
        // The text after the last comma is a part as well, here one that trims to nothing.
        QTest::newRow("comma at the end") << "Arritmia, " << QStringList{"Arritmia", ""};
        QTest::newRow("spaces inside a part stay") << "  Cirurgia do Joelho " << QStringList{"Cirurgia do Joelho"};
    }
    void subSpecialtySplit()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, parts);
        QCOMPARE(MedicoFormController::splitSubEspecialidades(text), parts);
    }

    void slotTimes_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QString>("endText");
        QTest::newRow("after midnight, afternoon") << QTime(0, 5) << QTime(14, 30) << "00:05" << "14:30";
        QTest::newRow("leading zeros") << QTime(9, 7) << QTime(23, 59) << "09:07" << "23:59";
    }
    void slotTimes()
    {
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        QFETCH(QString, startText);
        QFETCH(QString, endText);
        // The qualified slot() is the function under test, the other the helper that builds the
        // expected value from text. Times are plain ASCII, so toLatin1() loses nothing.
        QCOMPARE(WeeklyHours::slot(3, start, end), slot(3, startText.toLatin1(), endText.toLatin1()));
    }

    // A day's slots by start as text; the list itself keeps its order and
    // equal slots stay apart.
    void daySlotsSortedByStart()
    {
        const QList<HorarioMedico> list = {slot(1, "15:30", "18:00"), slot(2, "07:00", "08:00"),
                                           slot(1, "08:00", "12:00"), slot(1, "14:00", "15:00"),
                                           slot(1, "08:00", "12:00")};
        // The result holds positions in the whole list, not slots. Day 1 sits at 0, 2, 3 and 4; by
        // start that is 08:00 (2), 08:00 (4), 14:00 (3), 15:30 (0), with equal starts in list
        // order. Comparing the texts works because the hours have two digits.
        QCOMPARE(WeeklyHours::slotsOfDay(list, 1), (QList<int>{2, 4, 3, 0}));
        QCOMPARE(WeeklyHours::slotsOfDay(list, 7), QList<int>());
        QCOMPARE(WeeklyHours::daySubtitle(0), u"Nenhum horário definido"_qs);
        QCOMPARE(WeeklyHours::daySubtitle(4), u"4 turno(s)"_qs);
    }

    // The name must equal an offered unit exactly, including capitals. Anything else, a null
    // string too, gives no value, which is how the form comes to show an unknown unit as unchosen.
    void unitOnlyWhenOffered()
    {
        Unidade centro;
        centro.id = 1;
        centro.nome = QStringLiteral("Varena Centro");
        QCOMPARE(MedicoFormController::unitFor(u"Varena Centro"_qs, {centro}), std::optional<QString>(u"Varena Centro"_qs));
        QCOMPARE(MedicoFormController::unitFor(u"varena centro"_qs, {centro}), std::nullopt);
        QCOMPARE(MedicoFormController::unitFor(QString(), {centro}), std::nullopt);
    }

    // A new doctor: POST with the keys in the backend's order, the unit by
    // name, an empty "horarios", texts as typed, sub-specialties trimmed.
    void createSendsTheFormBody()
    {
        TestStores::install();
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("POST", "/api/medicos", FakeReply::json(201, R"({"id":30})"));
        MedicoFormController form(std::nullopt);
        // The spy is attached before submit(), so the signal cannot be missed.
        QSignalSpy saved(&form, &MedicoFormController::saved);
        form.submit(fields());
        QTRY_COMPARE(saved.size(), 1);
        QVERIFY(!form.isSaving());
        QCOMPARE(backend.lastRequest().body,
                 QByteArray(R"({"nome":" Ana Beatriz Lima","iniciais":"ABL","especialidade_principal":"Cardiologia ",)"
                            R"("crm":"CRM-RJ 1234","horarios":[],"unidade_atendimento":"Varena Centro",)"
                            R"("sub_especialidades":["Arritmia","Ecocardiografia"],"sexo":"F","colorTheme":"blue"})"));
    }

    // An edited doctor: PUT by its id with the hours the form holds (the
    // edited list, in its order), no "rqe"; one save at a time.
    void updateSendsTheHoursAndOneSaveRuns()
    {
        TestStores::install();
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("PUT", "/api/medicos/5", FakeReply::json(200, R"({"id":5})"));
        Medico medico;
        medico.id = 5;
        // The doctor has an RQE so that its absence from the body means something; with an empty
        // one the check below would say little.
        medico.rqe = QStringLiteral("12345");
        medico.schedule = {slot(1, "08:00", "12:00")};
        MedicoFormController form(medico);
        QList<Feedback> messages;
        connect(&form, &MedicoFormController::feedback, this, [&](const Feedback &m) { messages.append(m); });
        // Day 3 comes before day 1 on purpose of the check below: the body must keep this order,
        // not sort it. The feedback is emitted during the call, so it is compared without waiting.
        form.applyEditedHorarios({slot(3, "14:00", "18:00"), slot(1, "08:00", "12:00")});
        QCOMPARE(messages, (QList<Feedback>{{u"Horários atualizados localmente. Salve o médico para persistir."_qs,
                                             Feedback::Info}}));
        // The controller works on its own copy, so the doctor it was built from still has one
        // slot.
        QCOMPARE(medico.schedule.size(), 1);

        QSignalSpy saved(&form, &MedicoFormController::saved);
        backend.hold("PUT", "/api/medicos/5");
        form.submit(fields());
        // The first save is still unanswered, so this call must do nothing; the request count
        // further down shows a single PUT.
        form.submit(fields());
        QVERIFY(form.isSaving());
        QTRY_COMPARE(backend.heldCount(), 1);
        backend.release();
        QTRY_COMPARE(saved.size(), 1);
        QCOMPARE(backend.requestCount("PUT", u"/api/medicos/5"_qs), 1);
        const Json body = Json::parse(backend.lastRequest().body.toStdString());
        QVERIFY(!body.contains("rqe"));
        // The hours are written out again as compact text, which checks the order of the slots and
        // of the keys: "horario_inicio" stands before "horario_fim", not alphabetically.
        QCOMPARE(QByteArray::fromStdString(body["horarios"].dump()),
                 QByteArray(R"([{"dia_semana":3,"horario_inicio":"14:00","horario_fim":"18:00"},)"
                            R"({"dia_semana":1,"horario_inicio":"08:00","horario_fim":"12:00"}])"));
    }

    // A refusal or a lost connection: "Ocorreu um erro: <erro>" in red, no
    // success, and the form can send again.
    void failuresAreReported_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused creation")
            << false << "Ocorreu um erro: Erro 409: Falha ao criar médico. Resposta: Já existe um médico com este CRM.";
        QTest::newRow("refused update")
            << true << "Ocorreu um erro: Erro 409: Falha ao atualizar médico. Resposta: Já existe um médico com este CRM.";
    }
    void failuresAreReported()
    {
        QFETCH(bool, editing);
        QFETCH(QString, message);
        TestStores::install();
        FakeBackend backend;
        QVERIFY(backend.start());
        const QByteArray refusal = R"({"message":"Já existe um médico com este CRM."})";
        // Both routes are registered in each row, so what decides between POST and PUT is the
        // controller. The message tells which one ran: "criar" or "atualizar".
        backend.on("POST", "/api/medicos", FakeReply::json(409, refusal));
        backend.on("PUT", "/api/medicos/5", FakeReply::json(409, refusal));
        Medico medico;
        medico.id = 5;
        // Both branches of the conditional need a common type, so the doctor is wrapped in an
        // optional by name.
        MedicoFormController form(editing ? std::optional<Medico>(medico) : std::nullopt);
        QSignalSpy saved(&form, &MedicoFormController::saved);
        QList<Feedback> messages;
        connect(&form, &MedicoFormController::feedback, this, [&](const Feedback &m) { messages.append(m); });
        form.submit(fields());
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(messages.first(), (Feedback{message, Feedback::Error}));
        QCOMPARE(saved.size(), 0);
        QVERIFY(!form.isSaving());

        // With the address moved to a closed port the connection itself fails and there is no HTTP
        // status. Sending from the same controller also shows that the first failure left it able
        // to try again.
        ApiConstants::setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        form.submit(fields());
        QTRY_COMPARE(messages.size(), 2);
        // The prefix is 17 characters long, so a longer text means some reason follows it. The
        // reason's wording is left open.
        QVERIFY2(messages.last().text.startsWith(u"Ocorreu um erro: "_qs) && messages.last().text.size() > 17,
                 qPrintable(messages.last().text));
        QCOMPARE(messages.last().kind, Feedback::Error);
        QCOMPARE(saved.size(), 0);
    }
};

// Creates the application object whose event loop the waits above rely on.
QTEST_MAIN(MedicoFormControllerTest)
#include "test_medico_form_controller.moc"
