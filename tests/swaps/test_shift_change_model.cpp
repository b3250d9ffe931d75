/*
 * Checks how a swap request is read from JSON and how its status becomes a label, two colours and
 * an icon. The requests are parsed from literal text, so no backend or window is involved. Missing
 * and null fields fall back to defaults, while a present value of the wrong type must throw
 * DecodingError. Functions ending in _data fill a table, and Qt Test runs the function of the same
 * name once for each row. The cases share no state and can run in any order.
 */
#include "models/swaps/shift_change_request_model.h"
#include "widgets/swaps/shift_change_status_style.h"

#include <QTest>

class ShiftChangeModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void onlyIdAndStatus()
    {
        // Without created_at the request takes the current time. That can't be compared exactly,
        // so it is bracketed between two readings of the clock.
        const QDateTime before = QDateTime::currentDateTime();
        const ShiftChangeRequest r = ShiftChangeRequest::fromJson(Json::parse(R"({"id":15,"status":"approved"})"));
        const QDateTime after = QDateTime::currentDateTime();
        QCOMPARE(r.id, 15);
        QCOMPARE(r.status, QString("approved"));
        QCOMPARE(r.requesterUserId, 0);
        // A missing colleague is an empty optional, whereas a missing requester above becomes 0.
        // Code that compares ids must tell the two apart.
        QVERIFY(!r.swapUserId);
        QCOMPARE(r.requesterUserName, QString("Desconhecido"));
        QCOMPARE(r.swapUserName, QString("Desconhecido"));
        QVERIFY(r.originalDate.isEmpty() && r.newDate.isEmpty());
        QVERIFY(r.reason.isEmpty() && r.observations.isEmpty());
        QVERIFY(!r.originalShiftStart && !r.originalShiftEnd && !r.newShiftStart && !r.newShiftEnd);
        QVERIFY(!r.justification);
        QVERIFY(r.createdAt >= before && r.createdAt <= after);
        // The fallback time is local, unlike the UTC time that a text ending in Z gives.
        QCOMPARE(r.createdAt.timeSpec(), Qt::LocalTime);
    }

    void withoutStatusIsUnknown()
    {
        // An explicit null is treated as a missing value, not as a value of the wrong type.
        const ShiftChangeRequest r = ShiftChangeRequest::fromJson(Json::parse(R"({"id":1,"status":null})"));
        QCOMPARE(r.status, QString("unknown"));
        // The fallback word has to be one the style table can turn into a label, so the two are
        // checked together.
        QCOMPARE(shiftChangeStatusStyle(r.status).label, QString("Desconhecido"));
    }

    void fullRequest()
    {
        // new_break_start is null and new_break_end is absent: both must be accepted, although
        // neither is checked below.
        const ShiftChangeRequest r = ShiftChangeRequest::fromJson(Json::parse(R"({
            "id": 21, "requester_user_id": 4, "requester_user_name": "Juliana Alves",
            "swap_user_id": 7, "swap_user_name": "Rafael Moreira",
            "original_date": "10/03/2025", "original_shift_start": "07:00", "original_shift_end": "13:00",
            "original_break_start": "10:00", "original_break_end": "10:15",
            "new_date": "12/03/2025", "new_shift_start": "13:00", "new_shift_end": "19:00",
            "new_break_start": null,
            "reason": "Compromisso Médico", "observations": "Consulta marcada há meses.",
            "status": "denied", "justification": "Sem cobertura no turno da tarde.",
            "created_at": "2025-03-05T14:30:00.000Z"})"));
        QCOMPARE(r.requesterUserId, 4);
        QCOMPARE(r.swapUserId, std::optional<int>(7));
        QCOMPARE(r.requesterUserName, QString("Juliana Alves"));
        QCOMPARE(r.swapUserName, QString("Rafael Moreira"));
        QCOMPARE(r.originalShiftStart, std::optional<QString>("07:00"));
        QCOMPARE(r.newShiftEnd, std::optional<QString>("19:00"));
        QCOMPARE(r.reason, QString("Compromisso Médico"));
        QCOMPARE(r.justification, std::optional<QString>("Sem cobertura no turno da tarde."));
        // The text carries milliseconds and a Z, and must give the same instant as 14:30 UTC.
        QCOMPARE(r.createdAt, QDateTime(QDate(2025, 3, 5), QTime(14, 30), Qt::UTC));
    }

    void createdAtForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("UTC") << "2025-03-05T14:30:00Z" << QDateTime(QDate(2025, 3, 5), QTime(14, 30), Qt::UTC);
        // 11:30 at three hours behind UTC is 14:30 UTC.
        QTest::newRow("offset") << "2025-03-05T11:30:00-03:00" << QDateTime(QDate(2025, 3, 5), QTime(14, 30), Qt::UTC);
        // With no zone in the text, the time is taken as local, so the expected value is built
        // without a zone as well.
        QTest::newRow("local") << "2025-03-05T14:30:00" << QDateTime(QDate(2025, 3, 5), QTime(14, 30));
        // QDateTime holds milliseconds, so .123456 is kept as 123.
        QTest::newRow("microseconds") << "2025-03-05T14:30:00.123456Z"
                                      << QDateTime(QDate(2025, 3, 5), QTime(14, 30, 0, 123), Qt::UTC);
    }
    void createdAtForms()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        Json json = Json::object();
        json["created_at"] = text.toStdString();
        // The object holds created_at and nothing else, so this also relies on every other field
        // being optional. QDateTime compares instants, so the zone each side is written in makes
        // no difference.
        QCOMPARE(ShiftChangeRequest::fromJson(json).createdAt, expected);
    }

    // Present values of another type fail, also for members not kept.
    void strictReadingFails_data()
    {
        QTest::addColumn<QString>("request");
        QTest::newRow("id a text") << R"({"id":"21"})";
        QTest::newRow("requester name a number") << R"({"requester_user_name":4})";
        QTest::newRow("swap user id a text") << R"({"swap_user_id":"7"})";
        QTest::newRow("break start a number") << R"({"original_break_start":1000})";
        QTest::newRow("new break end a bool") << R"({"new_break_end":false})";
        QTest::newRow("shift start a number") << R"({"new_shift_start":13})";
        QTest::newRow("status a number") << R"({"status":2})";
        QTest::newRow("created_at not ISO") << R"({"created_at":"05/03/2025 14:30"})";
        QTest::newRow("created_at a number") << R"({"created_at":1741185000})";
        QTest::newRow("not an object") << R"([])";
    }
    void strictReadingFails()
    {
        QFETCH(QString, request);
        // The literal itself is valid JSON in every row, so the exception comes from reading the
        // fields and not from the parser.
        QVERIFY_THROWS_EXCEPTION(DecodingError, ShiftChangeRequest::fromJson(Json::parse(request.toStdString())));
    }

    void statusTable_data()
    {
        QTest::addColumn<QString>("status");
        // Picks between the two tables: true for the HR approval screen's, false for the one of a
        // user's own requests.
        QTest::addColumn<bool>("hrTable");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QRgb>("light");
        QTest::addColumn<QRgb>("dark");
        QTest::addColumn<QString>("icon");
        QTest::newRow("colleague's turn") << "pending_swap_user_approval" << false << "Aguardando Colega"
                                          << QRgb(0xFFFFF3E0) << QRgb(0xFFEF6C00) << "person_search";
        QTest::newRow("HR's turn") << "pending_hr_approval" << false << "Aguardando RH" << QRgb(0xFFE3F2FD)
                                   << QRgb(0xFF1565C0) << "admin_panel_settings";
        QTest::newRow("approved") << "approved" << false << "Aprovada" << QRgb(0xFFE8F5E9) << QRgb(0xFF2E7D32)
                                  << "check_circle";
        QTest::newRow("denied") << "denied" << true << "Recusada" << QRgb(0xFFFFEBEE) << QRgb(0xFFC62828) << "cancel";
        QTest::newRow("unknown") << "unknown" << false << "Desconhecido" << QRgb(0xFFEEEEEE) << QRgb(0xFF424242)
                                 << "help";
        // Statuses are matched with their exact case, so "Approved" falls through to the unknown
        // style.
        QTest::newRow("other case") << "Approved" << false << "Desconhecido" << QRgb(0xFFEEEEEE)
                                    << QRgb(0xFF424242) << "help";
        // The HR table has no entry for a request still waiting for the colleague. The same status
        // that has its own label above is unknown here.
        QTest::newRow("colleague's turn in HR table") << "pending_swap_user_approval" << true << "Desconhecido"
                                                      << QRgb(0xFFEEEEEE) << QRgb(0xFF424242) << "help";
        QTest::newRow("HR's turn in HR table") << "pending_hr_approval" << true << "Aguardando RH"
                                               << QRgb(0xFFE3F2FD) << QRgb(0xFF1565C0) << "admin_panel_settings";
    }
    void statusTable()
    {
        QFETCH(QString, status);
        QFETCH(bool, hrTable);
        QFETCH(QString, label);
        QFETCH(QRgb, light);
        QFETCH(QRgb, dark);
        QFETCH(QString, icon);
        const ShiftChangeStatusStyle style = shiftChangeStatusStyle(
            status, hrTable ? ShiftChangeStatusTable::HrApproval : ShiftChangeStatusTable::OwnRequests);
        QCOMPARE(style.label, label);
        // The colours are compared with their alpha: the leading FF in each expected value means
        // fully opaque.
        QCOMPARE(style.light.rgba(), light);
        QCOMPARE(style.dark.rgba(), dark);
        QCOMPARE(style.icon, icon);
    }
};

// A core application is enough, since QColor values and strings need no window system.
QTEST_GUILESS_MAIN(ShiftChangeModelTest)
#include "test_shift_change_model.moc"
