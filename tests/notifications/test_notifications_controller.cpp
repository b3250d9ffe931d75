// The notifications' rules without widgets: where a tapped entry leads and
// what it needs looked up, which failures are quiet, the read mark sent
// before the count, a list load that is not doubled, and another user.

#include "support/signed_in.h"

#include "controllers/notifications/notifications_controller.h"

#include <QTest>

namespace {

// Drives NotificationsController against a fake backend and checks what it announces, what it
// requests and what it still holds afterwards. Each backend test starts its own SignedInProfile,
// registers replies, creates the controller and lets it act. Where announcements matter, a
// Recorder is connected first and turns the signals into lines of text, so one list comparison
// covers both content and order. Since replies arrive through the event loop, the tests wait with
// QTRY macros before they compare.
QByteArray item(int id, const QByteArray &type, const QByteArray &relatedId, const QByteArray &title, bool read = false)
{
    // type and relatedId are inserted as raw JSON, so the caller brings the quotes or writes null:
    // "\"17\"" is a text, "12" a number. The title gets its quotes here and is not escaped, so it
    // must not contain quotes or backslashes.
    return "{\"id\":" + QByteArray::number(id) + ",\"title\":\"" + title + "\",\"body\":null,\"type\":" + type
        + ",\"related_id\":" + relatedId + ",\"is_read\":" + (read ? "true" : "false")
        + ",\"created_at\":\"2024-05-01T10:00:00Z\"}";
}

NotificationModel model(const QByteArray &json) { return NotificationModel::fromJson(Json::parse(json.toStdString())); }

// Keeps the order of the requests but drops their methods, which is enough for checking what was
// sent before what.
QStringList pathsSent(const FakeBackend &backend)
{
    QStringList paths;
    for (const RecordedRequest &request : backend.requests())
        paths << request.path;
    return paths;
}

// Its id 12 matches both the path registered in tapLeadsTo and the line "medico 12" expected
// there.
const QByteArray kMedico =
    R"({"id":12,"name":"João Lima","initials":"JL","specialty":"Cardiologia","crm":"CRM 1","unit":"Centro","specialties":[]})";

// Everything the controller said, in order, as one line each.
struct Recorder {
    // Lines are appended as the signals fire, so an index in this list is a position in time.
    QStringList said;

    // The lambdas hold this recorder's address and are connected without a context object. The
    // recorder must therefore stay in place, neither moved nor destroyed, while the controller can
    // still emit. Connect it before the action under test, since earlier signals are not replayed.
    void follow(NotificationsController &c)
    {
        // A dash stands for no related id, so "section 3 -" and "section 3 17" tell an opened chat
        // list from an opened conversation.
        QObject::connect(&c, &NotificationsController::sectionRequested, [this](int section, std::optional<int> related) {
            said << QStringLiteral("section %1 %2").arg(section).arg(related ? QString::number(*related) : u"-"_qs);
        });
        QObject::connect(&c, &NotificationsController::medicoReady,
                         [this](const Medico &m) { said << QStringLiteral("medico %1").arg(m.id); });
        QObject::connect(&c, &NotificationsController::convenioReady,
                         [this](const Convenio &p) { said << u"convenio "_qs + p.name; });
        // The size in bytes stands in for the content, which keeps the line readable and still
        // shows whether the document arrived whole.
        QObject::connect(&c, &NotificationsController::receiptReady, [this](const QString &name, const QByteArray &pdf) {
            said << u"receipt "_qs + name + u' ' + QString::number(pdf.size());
        });
        QObject::connect(&c, &NotificationsController::shiftChangesRequested,
                         [this](bool hr) { said << (hr ? u"swaps hr"_qs : u"swaps own"_qs); });
        QObject::connect(&c, &NotificationsController::feedback, [this](const Feedback &f) {
            // The kind is used as an index, so these words must follow the order of the enum's
            // values. A kind added to the enum needs its word here, or the lookup runs past the
            // array.
            static const char *const kinds[] = {"success", "error", "info", "warning"};
            said << QString::fromLatin1(kinds[f.kind]) + u' ' + f.text;
        });
    }
};

} // namespace

class NotificationsControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The whole text must be a number that fits an int. A leading blank is refused, and so is
    // 99999999999, which is beyond 2147483647.
    void wholeNumbers()
    {
        QCOMPARE(NotificationsController::wholeNumber(u"17"_qs), std::optional<int>(17));
        QCOMPARE(NotificationsController::wholeNumber(u"-3"_qs), std::optional<int>(-3));
        for (const QString &text : {u"ana"_qs, u"1.5"_qs, u" 4"_qs, u""_qs, u"99999999999"_qs})
            QCOMPARE(NotificationsController::wholeNumber(text), std::nullopt);
    }

    // Each row holds a notification, the role of the signed-in user and the complete list of lines
    // the tap must produce. An empty list means that the tap leads nowhere, though the read mark
    // and the count are still sent.
    void tapLeadsTo_data()
    {
        QTest::addColumn<QByteArray>("notification");
        QTest::addColumn<bool>("hrManager");
        QTest::addColumn<QStringList>("said");   // after the read mark's count came back

        const QString medicoFailed = u"info Erro ao carregar detalhes do médico: "_qs;
        // The related id 5 is ignored for a notice; the section opens without one.
        QTest::newRow("notice") << item(1, "\"notice\"", "5", "Aviso") << false << QStringList{"section 2 -"};
        QTest::newRow("poll") << item(1, "\"poll\"", "null", "Enquete") << false << QStringList{"section 4 -"};
        QTest::newRow("chat") << item(1, "\"chat_message\"", "\"17\"", "Mensagem") << false
                              << QStringList{"section 3 17"};
        // A contact that is not a number does not stop the tap: the chat section still opens, just
        // without a conversation.
        QTest::newRow("chat, contact not a number") << item(1, "\"chat_message\"", "\"ana\"", "Mensagem") << false
                                                    << QStringList{"section 3 -"};
        QTest::newRow("doctor") << item(1, "\"medico_info\"", "12", "Médico") << false << QStringList{"medico 12"};
        // No reply is registered for this doctor, and the fake backend answers such a path with
        // 404. The number in the message is that status and not the id; the refused receipt below,
        // with id 16, reports 404 as well.
        QTest::newRow("doctor refused")
            << item(1, "\"medico_info\"", "404", "Médico") << false
            << QStringList{medicoFailed + u"Erro 404: Falha ao carregar dados do médico."_qs};
        // An id that is not a number is reported through the same message as a failed lookup, with
        // the offending text in quotes.
        QTest::newRow("doctor id not a number") << item(1, "\"medico_info\"", "\"doze\"", "Médico") << false
                                                << QStringList{medicoFailed + u"Número inválido: \"doze\""_qs};
        QTest::newRow("plan") << item(1, "\"convenio_info\"", "\"unimed\"", "Convênio") << false
                              << QStringList{"convenio Unimed"};
        // Plans are looked up by their text id in the list from /api/convenios. That request
        // succeeds here, but the list holds just "unimed", so the failure comes from the search
        // and not from the server.
        QTest::newRow("plan gone")
            << item(1, "\"convenio_info\"", "\"amil\"", "Convênio") << false
            << QStringList{u"info Erro ao carregar detalhes do convênio: Exception: Convênio não encontrado."_qs};
        // For a shift change the type alone does not decide: this title leads to the receipt,
        // while "Nova troca" below leads to the list of swaps. The file name is built from the id,
        // and 9 is the length of "%PDF-1.4\n" with its line break.
        QTest::newRow("approved swap") << item(1, "\"shift_change\"", "15", "Troca Aprovada") << false
                                       << QStringList{"receipt comprovante_troca_15.pdf 9"};
        // A failed receipt is announced as an error, while failed doctor and plan lookups are
        // announced as info.
        QTest::newRow("approved swap, receipt refused")
            << item(1, "\"shift_change\"", "16", "Troca Aprovada") << false
            << QStringList{u"error Erro ao baixar comprovante: Erro 404: Falha ao baixar o comprovante."_qs};
        QTest::newRow("approved swap, id not a number")
            << item(1, "\"shift_change\"", "\"x\"", "Troca Aprovada") << false
            << QStringList{u"error Erro ao baixar comprovante: Número inválido: \"x\""_qs};
        // The same notification leads to different views by role. The row's flag signs the user in
        // with the "admin" profile, and the next row repeats the tap with the default one.
        QTest::newRow("swap, HR manager") << item(1, "\"shift_change\"", "15", "Nova troca") << true
                                          << QStringList{"swaps hr"};
        QTest::newRow("swap, anybody else") << item(1, "\"shift_change\"", "15", "Nova troca") << false
                                            << QStringList{"swaps own"};
        // Without an id there is nothing to look up, and the tap says nothing at all, not even a
        // failure.
        QTest::newRow("doctor without id") << item(1, "\"medico_info\"", "null", "Médico") << false << QStringList{};
        QTest::newRow("unknown type") << item(1, "\"lembrete\"", "3", "Lembrete") << false << QStringList{};
    }
    void tapLeadsTo()
    {
        QFETCH(QByteArray, notification);
        QFETCH(bool, hrManager);
        QFETCH(QStringList, said);

        SignedInProfile s;
        QVERIFY(s.start(hrManager ? SignedIn::profile(u"admin"_qs) : SignedIn::profile()));
        // All replies are registered for all rows, so a row differs from the others only in its
        // notification and role. The ids left out, 404 and 16, are what make the refused rows
        // fail.
        s.backend.on("POST", "/api/notifications/1/read", FakeReply::json(200, "{}"));
        s.backend.on("GET", "/api/notifications/unread-count/7", FakeReply::json(200, R"({"unread_count":0})"));
        s.backend.on("GET", "/api/medico/12", FakeReply::json(200, kMedico));
        s.backend.on("GET", "/api/convenios", FakeReply::json(200, R"([{"id":"unimed","name":"Unimed"}])"));
        s.backend.on("GET", "/api/shift-change-requests/15/receipt", FakeReply::raw(200, "%PDF-1.4\n", "application/pdf"));
        // Forgets what signing in has sent, so the count and the order checked below concern the
        // tap alone.
        s.backend.clearRequests();

        NotificationsController notifications(SignedIn::userId, &s.profiles);
        Recorder r;
        r.follow(notifications);
        notifications.tap(model(notification));
        // The count is the last step of the read mark's chain, so once it has been requested that
        // chain has run, even in rows where nothing is said.
        QTRY_VERIFY(s.backend.requestCount("GET", u"/api/notifications/unread-count/7"_qs) == 1);
        // The lookups run beside the read mark: wait for what they say.
        if (!said.isEmpty())
            QTRY_COMPARE(r.said.size(), said.size());
        // Comparing the full list also catches extra lines, such as a warning from the read mark.
        QCOMPARE(r.said, said);
        // The count is asked once the read mark was answered.
        const QStringList paths = pathsSent(s.backend);
        QVERIFY(paths.indexOf(u"/api/notifications/1/read"_qs) < paths.indexOf(u"/api/notifications/unread-count/7"_qs));
    }

    // Loads, read marks and marking all read keep what is held when they
    // fail and say so as warnings; deleting all says it in red.
    void quietAndLoudFailures()
    {
        // First a successful load gives the controller two entries and a count of 2. Then the
        // replies are replaced by failures, so whatever is still held at the end must come from
        // that first load.
        SignedInProfile s;
        QVERIFY(s.start());
        s.backend.on("GET", "/api/notifications/unread-count/7", FakeReply::json(200, R"({"unread_count":2})"));
        s.backend.on("GET", "/api/notifications/7",
                     FakeReply::json(200, "[" + item(1, "\"notice\"", "5", "Aviso") + "," + item(2, "\"poll\"", "null", "Enquete") + "]"));
        NotificationsController notifications(SignedIn::userId, &s.profiles);
        notifications.load();
        QTRY_VERIFY(notifications.notifications() && !notifications.isLoading() && notifications.unreadCount() == 2);

        // (A refused count reads as none: only a lost connection fails it.)
        s.backend.on("GET", "/api/notifications/unread-count/7", FakeReply::drop());
        s.backend.on("GET", "/api/notifications/7", FakeReply::json(500, "{}"));
        s.backend.on("POST", "/api/notifications/2/read", FakeReply::json(500, "{}"));
        s.backend.on("POST", "/api/notifications/read-all/7", FakeReply::json(500, "{}"));
        s.backend.on("DELETE", "/api/notifications/delete-all/7", FakeReply::json(500, "{}"));
        Recorder r;
        r.follow(notifications);
        // Each action is waited for before the next one starts. Otherwise the replies could
        // overtake each other and the fixed positions checked below would not hold.
        notifications.fetchNotifications();
        QTRY_VERIFY(!notifications.isLoading());
        notifications.markAllAsRead();
        QTRY_COMPARE(r.said.size(), 2);
        // The tapped entry is already read, yet the read mark is sent again, which is why its
        // failure is expected at position 3. The count is asked even though the mark failed, and
        // it fails at position 4.
        notifications.tap(model(item(2, "\"poll\"", "null", "Enquete", true)));
        QTRY_COMPARE(r.said.size(), 5);   // the section, the mark, then the count
        notifications.deleteAll();
        QTRY_COMPARE(r.said.size(), 6);

        // This text is compared in full because the service's message is fixed. The later checks
        // look at the beginning only and leave the wording of the cause open.
        QCOMPARE(r.said.at(0), u"warning Falha ao buscar notificações: Exception: Falha ao carregar notificações"_qs);
        QVERIFY2(r.said.at(1).startsWith(u"warning Falha ao marcar todas como lidas: "_qs), qPrintable(r.said.at(1)));
        QCOMPARE(r.said.at(2), u"section 4 -"_qs);
        QVERIFY2(r.said.at(3).startsWith(u"warning Falha ao marcar como lida: "_qs), qPrintable(r.said.at(3)));
        QVERIFY2(r.said.at(4).startsWith(u"warning Falha ao buscar contagem: "_qs), qPrintable(r.said.at(4)));
        QVERIFY2(r.said.at(5).startsWith(u"error Erro ao limpar notificações: "_qs), qPrintable(r.said.at(5)));
        // Neither the failed reload nor the failed deletion empties the list, and the failed
        // marking of all leaves the first entry unread. The count stays at 2 instead of dropping
        // to 0.
        QCOMPARE(notifications.notifications()->size(), 2);
        QVERIFY(!notifications.notifications()->first().is_read);
        QCOMPARE(notifications.unreadCount(), 2);
    }

    // A list load under way is not started again; another user loads both
    // anew, and the same user nothing.
    void listLoadsAndUsers()
    {
        SignedInProfile s;
        QVERIFY(s.start());
        // Both users get the same replies, so the requested paths are what tells their loads
        // apart.
        for (int user : {7, 8}) {
            s.backend.on("GET", QStringLiteral("/api/notifications/unread-count/%1").arg(user),
                         FakeReply::json(200, R"({"unread_count":1})"));
            s.backend.on("GET", QStringLiteral("/api/notifications/%1").arg(user), FakeReply::json(200, "[]"));
        }
        s.backend.clearRequests();
        // A user id of 0 means that nobody is signed in, so load sends nothing until setUserId
        // names a user.
        NotificationsController notifications(0, &s.profiles);
        notifications.load();   // nobody: nothing
        notifications.setUserId(7);
        // setUserId has already started the list load, so this call must not send a second
        // request. isLoading is true right away, before any reply has arrived.
        notifications.fetchNotifications();
        QVERIFY(notifications.isLoading());
        QTRY_VERIFY(!notifications.isLoading() && notifications.unreadCount() == 1);
        notifications.setUserId(7);
        notifications.setUserId(8);
        // Four requests are two users times a list and a count. A doubled load for user 7, or a
        // reload when the same id is set again, would make it more.
        QTRY_VERIFY(!notifications.isLoading() && s.backend.requests().size() == 4);
        // The count and the list go out together: their order of arrival is free.
        QStringList sent = pathsSent(s.backend);
        // After sorting, the list paths come before the count paths because digits sort before
        // letters; the expected list is written in that order.
        sent.sort();
        QCOMPARE(sent, (QStringList{"/api/notifications/7", "/api/notifications/8",
                                    "/api/notifications/unread-count/7", "/api/notifications/unread-count/8"}));
    }
};

// Unlike the guiless variant, QTEST_MAIN picks the application class by the Qt modules the test is
// built with. Either way the event loop that the QTRY waits depend on is there.
QTEST_MAIN(NotificationsControllerTest)
#include "test_notifications_controller.moc"
