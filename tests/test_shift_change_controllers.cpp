// The swap request lists' rules without widgets: a load overtaken by a later
// one changes nothing, and HR sends one decision per request at a time.

#include "support/signed_in.h"

#include "controllers/rh_shift_change_controller.h"
#include "controllers/shift_change_requests_controller.h"
#include "providers/rh_badge_provider.h"
#include "providers/user_profile_provider.h"

#include <QTest>

namespace {

const QString kRequests = QStringLiteral("/api/shift-change-requests");

// One request as the backend's JSON, made by someone other than the deciding user, whose id is 7
// in the decision checked below. The status goes in unescaped, so it must hold nothing JSON would
// need to escape.
QByteArray request(int id, const QString &status)
{
    return QStringLiteral(R"({"id":%1,"requester_user_id":8,"requester_user_name":"Pessoa 8","status":"%2"})")
        .arg(id)
        .arg(status)
        .toUtf8();
}

// The signed-in HR manager with a fake backend, and the feedback of the controllers listened to,
// in order of arrival.
struct Fixture : SignedInProfile {
    std::unique_ptr<RhBadgeProvider> badge;   // its client takes the backend's address when made
    QList<Feedback> messages;

    // The badge is made only once the sign-in has succeeded; on false it stays null, so a test
    // must stop there.
    bool start()
    {
        const QByteArray hrManager = SignedIn::profile(QStringLiteral("gerente"), QStringLiteral("Gestão de Pessoas (RH)"));
        if (!SignedInProfile::start(hrManager))
            return false;
        badge = std::make_unique<RhBadgeProvider>();
        return true;
    }
    // The connection holds a pointer to this fixture and has no context object to end it: the
    // fixture must be declared before the controller, so that it is destroyed after it.
    void listen(ShiftChangeListController &list)
    {
        QObject::connect(&list, &ShiftChangeListController::feedback, [this](const Feedback &m) { messages.append(m); });
    }
};

QList<int> ids(const QList<ShiftChangeRequest> &requests)
{
    QList<int> found;
    for (const ShiftChangeRequest &r : requests)
        found.append(r.id);
    return found;
}

} // namespace

// Both tests hold replies back at the fake backend to keep requests under way for as long as they
// need, then count requests and state changes to prove what the controllers left out.
class ShiftChangeControllersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Whichever order the replies of two loads come in, only the later load
    // is shown before a third.
    void anOvertakenLoadChangesNothing()
    {
        Fixture f;
        QVERIFY(f.start());
        int served = 0;
        f.backend.on("GET", kRequests, [&](const RecordedRequest &) {
            ++served;
            // The number of the call becomes the id: the first gives request 1, the second an
            // empty list, the third request 3, so the id tells which reply is on show.
            return FakeReply::json(200, served == 2 ? QByteArray("[]") : '[' + request(served, u"approved"_qs) + ']');
        });
        ShiftChangeRequestsController requests(&f.profiles);
        f.listen(requests);
        QStringList shown;
        // Notes each settled state as its message followed by the list's size: "1" means no
        // message and one request.
        connect(&requests, &ShiftChangeListController::stateChanged, this, [&] {
            if (!requests.isLoading())
                shown.append(requests.message() + QString::number(requests.requests().size()));
        });

        f.backend.hold("GET", kRequests);
        requests.load();
        requests.load();
        QVERIFY(requests.isLoading());
        // Both loads must have reached the backend before either is released, or there would be no
        // overlap to test.
        QTRY_COMPARE(f.backend.heldCount(), 2);
        f.backend.release(1);
        f.backend.release(0);
        QTRY_VERIFY(!shown.isEmpty());
        f.backend.hold("GET", kRequests, false);
        requests.load();
        QTRY_VERIFY(!shown.isEmpty() && shown.constLast() == u"1"_qs && ids(requests.requests()) == QList<int>{3});
        // One entry for the two overlapping loads and one for the third; an overtaken reply that
        // was applied would add another.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(requests.viewerId(), SignedIn::userId);
        QCOMPARE(requests.requestsIn(ShiftChangeRequestsController::ApprovedTab).size(), 1);
        QVERIFY(f.messages.isEmpty());
    }

    // While a request's decision is on its way, another for it is ignored;
    // a refused one leaves the list and the badge alone, an accepted one
    // loads again and recounts.
    void hrDecidesOncePerRequestAtATime()
    {
        Fixture f;
        QVERIFY(f.start());
        f.backend.on("GET", kRequests, FakeReply::json(200, '[' + request(1, u"pending_hr_approval"_qs) + ']'));
        // Captured by reference, so the same route refuses the first decision with 409 and accepts
        // a later one once this is 200.
        int putStatus = 409;
        f.backend.on("PUT", kRequests + "/1/status", [&](const RecordedRequest &) {
            return FakeReply::json(putStatus, R"({"message":"Já decidida."})");
        });
        f.backend.on("GET", kRequests + "/pending-hr-count", FakeReply::json(200, R"({"count":4})"));
        RhShiftChangeController approvals(&f.profiles, f.badge.get());
        f.listen(approvals);
        approvals.load();
        QTRY_COMPARE(approvals.state(), ShiftChangeListController::State::Loaded);
        QVERIFY(RhShiftChangeController::offersDecision(approvals.requests().at(0)));

        f.backend.hold("PUT", kRequests + "/1/status");
        approvals.approve(1);
        approvals.refuse(1, u"Sem cobertura"_qs);
        approvals.approve(1);
        // Still the first decision: neither the refusal nor the second approval replaced it.
        QCOMPARE(approvals.decisionUnderWay(1), std::optional<QString>(u"approved"_qs));
        QTRY_COMPARE(f.backend.heldCount(), 1);
        f.backend.release();
        QTRY_VERIFY(!approvals.decisionUnderWay(1));
        QCOMPARE(f.messages,
                 (QList<Feedback>{{u"Erro ao atualizar solicitação: Erro 409: Já decidida."_qs, Feedback::Error}}));
        // Only the first load so far: a refused decision neither reloads the list nor recounts the
        // badge.
        QCOMPARE(f.backend.requestCount("GET", kRequests), 1);
        QCOMPARE(f.backend.requestCount("GET", kRequests + "/pending-hr-count"), 0);

        f.backend.hold("PUT", kRequests + "/1/status", false);
        putStatus = 200;
        approvals.refuse(1, u"  Sem cobertura  "_qs);
        // The 4 can only come from the count route, which had not been asked before, so reaching
        // it shows that the recount ran.
        QTRY_COMPARE(f.badge->pendingCount(), 4);
        QCOMPARE(f.messages.constLast(), (Feedback{u"Solicitação recusada com sucesso."_qs, Feedback::Success}));
        QCOMPARE(f.backend.requestCount("GET", kRequests), 2);
        // The refused approval and the accepted refusal; the two calls ignored in between would
        // have made it four.
        QCOMPARE(f.backend.requestCount("PUT", kRequests + "/1/status"), 2);
        QByteArray lastDecision;
        // Keeps the body of the last PUT, as the reload and the recount add GET requests after it.
        for (const RecordedRequest &r : f.backend.requests())
            lastDecision = r.method == "PUT" ? r.body : lastDecision;
        // The justification is sent as typed, with its outer spaces.
        QCOMPARE(lastDecision, QByteArray(R"({"status":"denied","user_id":7,"justification":"  Sem cobertura  "})"));
    }
};

QTEST_MAIN(ShiftChangeControllersTest)
#include "test_shift_change_controllers.moc"
