// The doctor directory's rules without widgets: the search, the pages of the
// list, the reloads and the deletion.

#include "support/medico_records.h"
#include "support/signed_in.h"

#include "controllers/doctors/medico_directory_controller.h"
#include "controllers/reference_data.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using MedicoRecords::doctor;

// The GET replies are registered and counted under this one path; the deletion test adds the
// doctor's id to it by hand.
const QString kDoctors = QStringLiteral("/api/medicos");

// Doctors 1 and 3 share the unit "Varena Centro" and doctor 2 has another, so a unit search can
// give two hits or one. The tests compare ids in this order. No CRM is passed here: the row
// searching for "100002" depends on the one doctor() fills in.
QList<Medico> directory()
{
    return {doctor(1, QStringLiteral("Ana Beatriz Lima"), QStringLiteral("Ginecologia e Obstetrícia"),
                   QStringLiteral("Varena Centro"), {QStringLiteral("Cirurgia Robótica")}),
            doctor(2, QStringLiteral("João Sá"), QStringLiteral("Pediatria"), QStringLiteral("Unidade Jardim Botânico"),
                   {QStringLiteral("Neonatologia"), QStringLiteral("Alergia Pediátrica")}),
            doctor(3, QStringLiteral("Érica Nogueira"), QStringLiteral("Ortopedia"), QStringLiteral("Varena Centro"))};
}

// Reduces a list to its ids in list order, so one comparison covers both which doctors are there
// and how they are ordered.
QList<int> ids(const QList<Medico> &list)
{
    QList<int> out;
    for (const Medico &m : list)
        out.append(m.id);
    return out;
}

} // namespace

// Apart from the search, which calls two static functions, the tests sign in a profile against a
// fake backend, register replies and then build the controller on that profile. Answers arrive
// through the event loop, so whatever depends on one is awaited with QTRY; what must hold at once
// is compared directly.
class MedicoDirectoryControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("found");
        // The hit lies in the middle of "Ginecologia e Obstetrícia", so a match on the start of
        // the text would not be enough.
        QTest::newRow("specialty without its accent") << "obstetricia" << QList<int>{1};
        // Here the typed text has the accent and the capitals, so the query needs the same folding
        // as the doctor's fields. The hit is the second sub-specialty, so looking at the first
        // alone would miss it.
        QTest::newRow("sub-specialty in capitals, accent typed") << "ALERGIA PEDIÁTRICA" << QList<int>{2};
        QTest::newRow("name without its accent") << "erica" << QList<int>{3};
        QTest::newRow("part of a CRM") << "100002" << QList<int>{2};
        QTest::newRow("part of a unit's name") << "centro" << QList<int>{1, 3};
        QTest::newRow("unit without its accent") << "botanico" << QList<int>{2};
        QTest::newRow("no match") << "cardiologia" << QList<int>{};
        // An empty query must match everyone, otherwise clearing the field would empty the list.
        QTest::newRow("empty") << "" << QList<int>{1, 2, 3};
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(QList<int>, found);
        QList<int> matched;
        // The list is a temporary, which the range-for keeps alive until the loop ends. matches()
        // is given the output of searchForm(), not the raw query, so the two are checked as the
        // pair they form.
        for (const Medico &m : directory())
            if (MedicoDirectoryController::matches(m, MedicoDirectoryController::searchForm(query)))
                matched.append(m.id);
        QCOMPARE(matched, found);
    }

    // The loaded list shows unfiltered; typing filters; a reload shows
    // everything again although the field still holds text.
    void loadFilterAndReload()
    {
        SignedInProfile s;
        QVERIFY(s.start());
        s.backend.on("GET", kDoctors, FakeReply::json(200, MedicoRecords::reply(directory())));
        MedicoDirectoryController directoryState(&s.profiles, nullptr);
        // The state is Loading from construction on, before load() is called, so a screen built on
        // it has no moment of "loaded but empty".
        QCOMPARE(directoryState.state(), MedicoDirectoryController::State::Loading);
        directoryState.load();
        QTRY_COMPARE(directoryState.state(), MedicoDirectoryController::State::Loaded);
        // The whole query string is compared: no page and no search text goes to the backend, so
        // filtering and paging work on the list already fetched.
        QCOMPARE(s.backend.lastRequest().query.toString(), u"limit=1000"_qs);
        QCOMPARE(ids(directoryState.shown()), (QList<int>{1, 2, 3}));
        directoryState.setQuery(QStringLiteral("Centro"));
        QCOMPARE(ids(directoryState.shown()), (QList<int>{1, 3}));
        directoryState.load();
        // Loading must be set inside load() itself. If the old Loaded state lingered, the wait on
        // the next line would pass at once on the first load's result.
        QCOMPARE(directoryState.state(), MedicoDirectoryController::State::Loading);
        QTRY_COMPARE(directoryState.state(), MedicoDirectoryController::State::Loaded);
        QCOMPARE(ids(directoryState.shown()), (QList<int>{1, 2, 3}));
        QCOMPARE(directoryState.query(), u"Centro"_qs);
    }

    // An HTTP 500 must end in Failed with the general message in the error text and no doctors
    // shown. The text is checked with contains(), so it may carry more than that sentence.
    void loadFailure()
    {
        SignedInProfile s;
        QVERIFY(s.start());
        s.backend.on("GET", kDoctors, FakeReply::json(500, R"({"message":"fora do ar"})"));
        MedicoDirectoryController directoryState(&s.profiles, nullptr);
        directoryState.load();
        QTRY_COMPARE(directoryState.state(), MedicoDirectoryController::State::Failed);
        QVERIFY(directoryState.error().contains(u"Falha ao comunicar com a API."_qs));
        QVERIFY(directoryState.shown().isEmpty());
    }

    // 20 matches: 8, then after a scroll near the end a wait and 16, then
    // 20 and no more waiting; a scroll far from the end does nothing; a new
    // search text starts again at 8.
    void pagesOfEight()
    {
        SignedInProfile s;
        QVERIFY(s.start());
        s.backend.on("GET", kDoctors, FakeReply::json(200, MedicoRecords::reply(MedicoRecords::doctors(20))));
        MedicoDirectoryController directoryState(&s.profiles, nullptr);
        directoryState.load();
        // shown() holds every match, here 20, while visibleCount() says how many of them the list
        // has paged in, here the first 8.
        QTRY_COMPARE(directoryState.shown().size(), 20);
        QCOMPARE(directoryState.visibleCount(), 8);

        // The limit is pinned from both sides: 799 of 1000 does nothing, 800 starts the wait, so
        // the bound itself counts as near the end.
        directoryState.scrolled(799, 1000);
        QVERIFY(!directoryState.isLoadingMore());
        directoryState.scrolled(800, 1000);
        QVERIFY(directoryState.isLoadingMore());
        directoryState.scrolled(1000, 1000);   // a second page waits for the first
        QCOMPARE(directoryState.visibleCount(), 8);
        QTRY_VERIFY(!directoryState.isLoadingMore());
        QCOMPARE(directoryState.visibleCount(), 16);

        // The last page is a short one: 16 + 8 would be 24, but the count stops at the 20 matches.
        directoryState.scrolled(1000, 1000);
        QTRY_VERIFY(!directoryState.isLoadingMore());
        QCOMPARE(directoryState.visibleCount(), 20);
        directoryState.scrolled(1000, 1000);
        QVERIFY(!directoryState.isLoadingMore());

        directoryState.setQuery(QStringLiteral("médica 1"));
        // 11 hits fit the numbers 1 and 10 to 19 in a list numbered to 20. The next query fits 2
        // and 20, so visibleCount() is 2 and not a full page of 8.
        QCOMPARE(directoryState.shown().size(), 11);
        QCOMPARE(directoryState.visibleCount(), 8);
        directoryState.setQuery(QStringLiteral("médica 2"));
        QCOMPARE(directoryState.visibleCount(), 2);
    }

    // Deleting the last doctor: the reload brings none and nothing stays
    // on screen. A refused deletion keeps the list and says why.
    void deletion()
    {
        SignedInProfile s;
        QVERIFY(s.start(SignedIn::profile(QStringLiteral("gerente"))));
        const Medico only = doctor(4, QStringLiteral("Lia Prado"));
        s.backend.on("GET", kDoctors, FakeReply::json(200, MedicoRecords::reply({only})));
        s.backend.on("DELETE", u"/api/medicos/4"_qs, FakeReply::json(500, R"({"message":"em uso"})"));
        MedicoDirectoryController directoryState(&s.profiles, nullptr);
        QList<Feedback> messages;
        connect(&directoryState, &MedicoDirectoryController::feedback, this,
                [&](const Feedback &m) { messages.append(m); });
        directoryState.load();
        QTRY_COMPARE(directoryState.shown().size(), 1);

        directoryState.deleteMedico(only);
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(messages.first().kind, Feedback::Error);
        QVERIFY2(messages.first().text.startsWith(u"Falha ao excluir: Erro 500: Falha ao excluir médico."_qs),
                 qPrintable(messages.first().text));
        // Still the one GET from load(): a refused deletion must not trigger a reload.
        QCOMPARE(s.backend.requestCount("GET", kDoctors), 1);
        QCOMPARE(directoryState.shown().size(), 1);

        // The same routes are given new replies for the second attempt. The empty list has to be
        // in place before deleteMedico(), because the reload follows the deletion without another
        // call from the test.
        s.backend.on("DELETE", u"/api/medicos/4"_qs, FakeReply::json(200, R"({})"));
        s.backend.on("GET", kDoctors, FakeReply::json(200, R"({"medicos":[]})"));
        directoryState.deleteMedico(only);
        QTRY_COMPARE(messages.size(), 2);
        QCOMPARE(messages.last(), (Feedback{u"Médico excluído com sucesso!"_qs, Feedback::Success}));
        QTRY_COMPARE(directoryState.state(), MedicoDirectoryController::State::Loaded);
        // all() is checked beside shown(), since an empty shown() alone could also come from a
        // filter.
        QVERIFY(directoryState.all().isEmpty());
        QVERIFY(directoryState.shown().isEmpty());
    }

    void editingByRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("edits");
        QTest::newRow("admin") << "admin" << true;
        QTest::newRow("coordenador") << "coordenador" << true;
        QTest::newRow("master") << "master" << true;
        QTest::newRow("colaborador") << "colaborador" << false;
    }
    // The other tests pass a null ReferenceData; this one passes a real object and expects the
    // same pointer back. It is declared before the controller, so it is destroyed after it.
    void editingByRole()
    {
        QFETCH(QString, role);
        QFETCH(bool, edits);
        SignedInProfile s;
        QVERIFY(s.start(SignedIn::profile(role)));
        ReferenceData references;
        MedicoDirectoryController directoryState(&s.profiles, &references);
        QCOMPARE(directoryState.canEdit(), edits);
        QCOMPARE(directoryState.references(), &references);
    }
};

// The guiless main gives a QCoreApplication: enough for the event loop the QTRY macros run, but no
// widget can be created in this test.
QTEST_GUILESS_MAIN(MedicoDirectoryControllerTest)
#include "test_medico_directory_controller.moc"
