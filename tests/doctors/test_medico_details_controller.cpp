// The doctor details' rules without widgets: the hours by weekday, the
// registrations copied, who edits, the item search, the reorder and the
// order writes one after another.

#include "support/medico_records.h"
#include "support/signed_in.h"

#include "controllers/doctors/medico_details_controller.h"
#include "controllers/info_items/item_order.h"
#include "services/doctors/medico_details_service.h"
#include "services/send_queue.h"

#include <QTest>

namespace {

using MedicoRecords::slot;

// The result is plain JSON, so the same objects serve as the backend's reply and as the expected
// items. For a file the content is its address; text items here have none.
InfoItem item(qint64 id, const char *type, const char *title, const char *content = "")
{
    return Json{{"id", id}, {"type", type}, {"title", title}, {"content", content}};
}

// A missing title becomes an empty string rather than being skipped, so the result has one entry
// per item and a gap shows up in a comparison.
QStringList titles(const QList<InfoItem> &items)
{
    QStringList out;
    for (const InfoItem &i : items)
        out.append(InfoItems::title(i).value_or(QString()));
    return out;
}

// Text items A, B, C (ids 1, 2, 3).
const QList<InfoItem> kTexts{item(1, "text", "A"), item(2, "text", "B"), item(3, "text", "C")};
// The same with a picture and a PDF between them.
const QList<InfoItem> kMixed{item(1, "text", "A"), item(8, "image", "M1", "/uploads/m1.png"), item(2, "text", "B"),
                             item(9, "pdf", "M2", "/uploads/m2.pdf"), item(3, "text", "C")};

QByteArray itemsReply(const QList<InfoItem> &items)
{
    // Starting from an explicit array makes an empty list encode as [], where a default Json would
    // encode as null.
    Json array = Json::array();
    for (const InfoItem &i : items)
        array.push_back(i);
    return encodeJson(array);
}

// The list is taken by value because a coroutine can outlive its caller's variables: the copy,
// like the service, lives in the coroutine frame until the request is answered.
QCoro::Task<void> sendPositions(QList<std::pair<qint64, int>> positions)
{
    const MedicoDetailsService service;
    co_await service.updateItemsOrder(std::move(positions));
}

// The 12 has to match the id in medico12(), or the fake replies are set up for a path the
// controller does not ask for.
const QString kItems = QStringLiteral("/api/medicos/12/items");
const QString kReorder = QStringLiteral("/api/medicos/items/reorder");

Medico medico12()
{
    Medico m = MedicoRecords::doctor(12, QStringLiteral("Ana Lima"));
    return m;
}

} // namespace

// Each slot with a _data partner runs once per row of that partner. The controller tests each
// build their own backend and controller, so no state passes from one to the next.
class MedicoDetailsControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hoursByWeekday_data()
    {
        QTest::addColumn<QList<HorarioMedico>>("schedule");
        QTest::addColumn<QStringList>("lines");
        // Slots of one day join a single line even when another day stands between them: both
        // Monday slots end up on the first line.
        QTest::newRow("Monday, Wednesday, Monday")
            << QList<HorarioMedico>{slot(1, "08:00", "12:00"), slot(3, "14:00", "18:00"), slot(1, "13:00", "17:00")}
            << QStringList{"Segunda: 08:00-12:00 / 13:00-17:00", "Quarta: 14:00-18:00"};
        // Lines follow the first appearance of each day in the schedule, not the weekday number,
        // so day 3 stays ahead of day 1.
        QTest::newRow("Wednesday first")
            << QList<HorarioMedico>{slot(3, "14:00", "18:00"), slot(1, "08:00", "12:00")}
            << QStringList{"Quarta: 14:00-18:00", "Segunda: 08:00-12:00"};
        // A day without a name is still shown, by its number, instead of being dropped.
        QTest::newRow("weekend and a day out of range")
            << QList<HorarioMedico>{slot(6, "08:00", "12:00"), slot(7, "09:00", "10:00"), slot(9, "01:00", "02:00")}
            << QStringList{"Sábado: 08:00-12:00", "Domingo: 09:00-10:00", "Dia 9: 01:00-02:00"};
        QTest::newRow("none") << QList<HorarioMedico>{} << QStringList{};
    }
    void hoursByWeekday()
    {
        QFETCH(QList<HorarioMedico>, schedule);
        QFETCH(QStringList, lines);
        QCOMPARE(MedicoDetailsController::scheduleLines(schedule), lines);
    }

    void registrosCopied()
    {
        Medico m = medico12();
        m.crm = QStringLiteral("CRM-SP 123");
        // With no RQE there is neither a second line nor a trailing line break.
        QCOMPARE(MedicoDetailsController::registrosText(m), u"CRM: CRM-SP 123"_qs);
        m.rqe = QStringLiteral("4567");
        QCOMPARE(MedicoDetailsController::registrosText(m), u"CRM: CRM-SP 123\nRQE: 4567"_qs);
    }

    void authorisedRoles()
    {
        QVERIFY(MedicoDetailsController::isAuthorizedRole(UserRole::admin));
        QVERIFY(MedicoDetailsController::isAuthorizedRole(UserRole::gerente));
        QVERIFY(MedicoDetailsController::isAuthorizedRole(UserRole::coordenador));
        QVERIFY(!MedicoDetailsController::isAuthorizedRole(UserRole::master));
        QVERIFY(!MedicoDetailsController::isAuthorizedRole(UserRole::colaborador));
        QVERIFY(!MedicoDetailsController::isAuthorizedRole(UserRole::desconhecido));
        // A user whose role is not known is treated as one who may not edit.
        QVERIFY(!MedicoDetailsController::isAuthorizedRole(std::nullopt));
    }

    // A moved down one and down two, C moved to the top, and the same among
    // media items, which keep their places.
    void reorderRule_data()
    {
        QTest::addColumn<QList<InfoItem>>("items");
        // Both numbers count text items only. "from" is the row taken; "drop" is a gap between
        // rows, counted before the row is taken out: 0 is above the first and 3 below the third. A
        // at 0 dropped in gap 2 therefore lands between B and C.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("drop");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("A just below B") << kTexts << 0 << 2 << QStringList{"B", "A", "C"};
        QTest::newRow("A below C") << kTexts << 0 << 3 << QStringList{"B", "C", "A"};
        QTest::newRow("C to the top") << kTexts << 2 << 0 << QStringList{"C", "A", "B"};
        // Gap 2 lies between B and C, with M2 also between them in the full list. A moving down is
        // placed right after the text above the gap, B, and so before M2.
        QTest::newRow("media: A just below B") << kMixed << 0 << 2 << QStringList{"M1", "B", "A", "M2", "C"};
        QTest::newRow("media: A below C") << kMixed << 0 << 3 << QStringList{"M1", "B", "M2", "C", "A"};
        // An item moving up goes right before the text below the gap: C lands before A, at the
        // very start of the full list.
        QTest::newRow("media: C to the top") << kMixed << 2 << 0 << QStringList{"C", "A", "M1", "B", "M2"};
    }
    void reorderRule()
    {
        QFETCH(QList<InfoItem>, items);
        QFETCH(int, from);
        QFETCH(int, drop);
        QFETCH(QStringList, order);
        // The positions in the rows are meant for this list without media, while the move itself
        // is made in the full list.
        QList<InfoItem> shown;
        for (const InfoItem &i : items)
            if (!InfoItems::isMedia(i))
                shown.append(i);
        const auto moved = ItemOrder::move(items, shown, from, drop);
        QVERIFY(moved);
        QCOMPARE(titles(*moved), order);
        // Dropped where it was: nothing moves.
        QVERIFY(!ItemOrder::move(items, shown, from, from));
        // The gaps just above and just below a row both leave it in place: for A at 0 these are 0
        // and 1, for C at 2 they are 2 and 3.
        QVERIFY(!ItemOrder::move(items, shown, from, from + 1));
    }

    // The search over titles and contents, without regard to case; a file's
    // address is its content.
    void itemSearch()
    {
        SignedInProfile s;
        QVERIFY(s.start(SignedIn::profile(QStringLiteral("admin"))));
        // The reply is set up before start(), which leads to the items being loaded.
        s.backend.on("GET", kItems, FakeReply::json(200, itemsReply(kMixed)));
        MedicoDetailsController details(medico12(), &s.profiles);
        details.start();
        QTRY_COMPARE(details.itemsState(), MedicoDetailsController::ItemsState::Loaded);
        QVERIFY(details.isAuthorized());
        QVERIFY(details.isReorderable());
        // The title "M2" does not contain this text; only the content "/uploads/m2.pdf" does, once
        // case is ignored.
        details.setSearchText(QStringLiteral("m2.PDF"));
        QCOMPARE(titles(details.shownMedia()), QStringList{"M2"});
        QVERIFY(details.shownTexts().isEmpty());
        // An active search turns reordering off even for a user who may edit.
        QVERIFY(!details.isReorderable());
        details.setSearchText(QStringLiteral("b"));
        QCOMPARE(titles(details.shownTexts()), QStringList{"B"});
        details.setSearchText(QString());
        // The extra parentheses keep the macro from splitting its arguments at the commas inside
        // the braces.
        QCOMPARE(titles(details.shownTexts()), (QStringList{"A", "B", "C"}));
    }

    // A reorder shows at once and sends every item's place; two quick moves
    // on a slow backend go out one after the other, the second only after
    // the first got its reply, so the backend ends with the last order.
    void reordersGoOutInTurn()
    {
        SignedInProfile s;
        QVERIFY(s.start(SignedIn::profile(QStringLiteral("coordenador"))));
        s.backend.on("GET", kItems, FakeReply::json(200, itemsReply(kMixed)));
        s.backend.on("POST", kReorder, FakeReply::json(200, R"({"message":"ok"})"));
        MedicoDetailsController details(medico12(), &s.profiles);
        QList<Feedback> messages;
        connect(&details, &MedicoDetailsController::feedback, this, [&](const Feedback &m) { messages.append(m); });
        details.start();
        QTRY_COMPARE(details.itemsState(), MedicoDetailsController::ItemsState::Loaded);

        // Holding the replies before the first move ensures that the second move is made while the
        // first is still unanswered.
        s.backend.hold("POST", kReorder);
        details.reorder(0, 2);   // A just below B
        QCOMPARE(titles(details.items()), (QStringList{"M1", "B", "A", "M2", "C"}));
        // The rows are counted in the order now shown: the texts are B, A, C, so 2 is C. It goes
        // right before B, which leaves M1 first.
        details.reorder(2, 0);   // C to the top of the texts, before B
        QCOMPARE(titles(details.items()), (QStringList{"M1", "C", "B", "A", "M2"}));
        QTRY_COMPARE(s.backend.heldCount(), 1);
        // The pause gives a second request sent too early time to arrive; without it a count of 1
        // would prove little.
        QTest::qWait(100);
        QCOMPARE(s.backend.requestCount("POST", kReorder), 1);
        // Keys are item ids and values are places in the full list, media included. The body holds
        // M1, B, A, M2, C, the order after the first move, although the second is already on
        // screen.
        QCOMPARE(s.backend.lastRequest().body, QByteArray(R"({"order":{"8":0,"2":1,"1":2,"9":3,"3":4}})"));
        s.backend.release();
        // The hold stays in force after a release, so the second request is caught in its turn.
        QTRY_COMPARE(s.backend.heldCount(), 1);
        QCOMPARE(s.backend.requestCount("POST", kReorder), 2);
        QCOMPARE(s.backend.lastRequest().body, QByteArray(R"({"order":{"8":0,"3":1,"2":2,"1":3,"9":4}})"));
        s.backend.release();
        QTRY_COMPARE(messages.size(), 2);
        QCOMPARE(messages.last(), (Feedback{u"Ordem salva com sucesso!"_qs, Feedback::Success}));
        // A saved order is not followed by a reload; the list already shows it.
        QCOMPARE(s.backend.requestCount("GET", kItems), 1);
    }

    // A refused order: red message and the backend's order loaded again.
    void refusedOrderReloads()
    {
        SignedInProfile s;
        QVERIFY(s.start(SignedIn::profile(QStringLiteral("admin"))));
        s.backend.on("GET", kItems, FakeReply::json(200, itemsReply(kTexts)));
        s.backend.on("POST", kReorder, FakeReply::raw(500, "falhou", "text/plain"));
        MedicoDetailsController details(medico12(), &s.profiles);
        QList<Feedback> messages;
        connect(&details, &MedicoDetailsController::feedback, this, [&](const Feedback &m) { messages.append(m); });
        details.start();
        QTRY_COMPARE(details.itemsState(), MedicoDetailsController::ItemsState::Loaded);
        // Gap 3 is below C, so A goes last at once, before the backend has refused.
        details.reorder(0, 3);
        QCOMPARE(titles(details.items()), (QStringList{"B", "C", "A"}));
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(messages.first().kind, Feedback::Error);
        QVERIFY2(messages.first().text.startsWith(u"Erro ao salvar a nova ordem: "_qs), qPrintable(messages.first().text));
        QVERIFY(messages.first().text.contains(u"falhou"_qs));
        QTRY_COMPARE(s.backend.requestCount("GET", kItems), 2);
        // The backend still serves A, B, C, so the reload undoes the move. The wait is needed
        // because the request is counted before its reply has been applied.
        QTRY_COMPARE(titles(details.items()), (QStringList{"A", "B", "C"}));
    }

    // Users who may not edit cannot reorder.
    void masterDoesNotReorder()
    {
        SignedInProfile s;
        QVERIFY(s.start(SignedIn::profile(QStringLiteral("master"))));
        s.backend.on("GET", kItems, FakeReply::json(200, itemsReply(kTexts)));
        MedicoDetailsController details(medico12(), &s.profiles);
        details.start();
        QTRY_COMPARE(details.itemsState(), MedicoDetailsController::ItemsState::Loaded);
        QVERIFY(!details.isAuthorized());
        // The controller itself ignores the call, so the rule does not depend on the screen hiding
        // its handles.
        details.reorder(0, 3);
        QCOMPARE(titles(details.items()), (QStringList{"A", "B", "C"}));
        QTest::qWait(50);
        QCOMPARE(s.backend.requestCount("POST", kReorder), 0);
    }

    // Deleting an item reloads the items; a refused deletion keeps them and
    // says why in red.
    void itemDeletion()
    {
        SignedInProfile s;
        QVERIFY(s.start(SignedIn::profile(QStringLiteral("admin"))));
        s.backend.on("GET", kItems, FakeReply::json(200, itemsReply(kTexts)));
        s.backend.on("DELETE", u"/api/medicos/items/2"_qs, FakeReply::json(403, R"({"message":"negado"})"));
        MedicoDetailsController details(medico12(), &s.profiles);
        QList<Feedback> messages;
        connect(&details, &MedicoDetailsController::feedback, this, [&](const Feedback &m) { messages.append(m); });
        details.start();
        QTRY_COMPARE(details.itemsState(), MedicoDetailsController::ItemsState::Loaded);
        details.deleteItem(2);
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(messages.first().kind, Feedback::Error);
        QVERIFY2(messages.first().text.startsWith(u"Erro ao excluir: "_qs), qPrintable(messages.first().text));
        QCOMPARE(s.backend.requestCount("GET", kItems), 1);

        // Setting a reply again for the same method and path replaces the earlier one, so the
        // second attempt succeeds.
        s.backend.on("DELETE", u"/api/medicos/items/2"_qs, FakeReply::json(200, R"({})"));
        s.backend.on("GET", kItems, FakeReply::json(200, itemsReply({kTexts.at(0), kTexts.at(2)})));
        details.deleteItem(2);
        QTRY_COMPARE(titles(details.items()), (QStringList{"A", "C"}));
        // The successful deletion adds no message; the one counted is from the refusal.
        QCOMPARE(messages.size(), 1);
    }

    // Writes pushed by an owner that went meanwhile still go out in order;
    // only the owner's callbacks are dropped.
    void queueOutlivesItsOwner()
    {
        TestStores::install();
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("POST", kReorder, FakeReply::json(200, R"({})"));
        // The first write must still be unanswered when the owner goes, or its callback could run
        // in time.
        backend.hold("POST", kReorder);
        auto queue = SendQueue::create();
        int done = 0;
        {
            QObject owner;
            for (int i = 0; i < 2; ++i) {
                // The loop index serves as the item id, so the bodies, {"0":0} and then {"1":0},
                // tell the two writes apart.
                QList<std::pair<qint64, int>> positions{{i, 0}};
                // The queue gets a function that starts the write, not a write already running, so
                // it can begin each one in its turn. The positions are captured by copy because
                // the loop variable is gone by then.
                queue->push([positions] { return sendPositions(positions); }, &owner,
                            [&done](std::exception_ptr) { ++done; });
            }
            // Pending counts both writes, as neither has been answered; the owner is destroyed at
            // the end of this block.
            QCOMPARE(queue->pending(), 2);
        }
        QTRY_COMPARE(backend.heldCount(), 1);
        backend.release();
        QTRY_COMPARE(backend.heldCount(), 1);
        QCOMPARE(backend.lastRequest().body, QByteArray(R"({"order":{"1":0}})"));
        backend.release();
        QTRY_COMPARE(queue->pending(), 0);
        // Both writes were answered, yet neither callback ran, because their owner was gone.
        QCOMPARE(done, 0);
    }
};

// This main creates a QCoreApplication only, so the tests need no display and cannot create
// widgets.
QTEST_GUILESS_MAIN(MedicoDetailsControllerTest)
#include "test_medico_details_controller.moc"
