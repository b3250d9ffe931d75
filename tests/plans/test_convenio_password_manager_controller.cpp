// The portal logins' rules and state without widgets: who may change which
// login where, who is offered the private switch, what each form sends, the
// manager's list and its deletion.

#include "support/signed_in.h"

#include "controllers/plans/convenio_password_manager_controller.h"
#include "controllers/plans/portal_login_form_controller.h"
#include "controllers/plans/portal_login_rules.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using PortalLoginRules::Form;
using PortalLoginRules::Place;

// Both the list and the creation use this path; an update or deletion appends the login's id, as
// in "/5".
const QString kMine = QStringLiteral("/api/convenio-passwords");

// Without an owner the login is public, and with one it is that user's private login. Passing no
// plan gives the login that the plan details form must refuse to save. The id 5 matches the "/5"
// paths registered in the tests.
ConvenioPassword loginOwnedBy(std::optional<int> owner, std::optional<QString> plan = QStringLiteral("unimed-litoral"))
{
    ConvenioPassword login;
    login.id = 5;
    login.convenioId = std::move(plan);
    login.convenioName = QStringLiteral("Unimed Litoral");
    login.login = QStringLiteral("recepcao");
    login.password = QStringLiteral("S3nha!");
    login.userId = owner;
    return login;
}

// The blanks around the login are deliberate: whatIsSent() expects them in the body unchanged. The
// draft always names a plan, which matters in savesThatFail(), where the edited login has none.
ConvenioPasswordDraft typed()
{
    ConvenioPasswordDraft draft;
    draft.convenioId = QStringLiteral("unimed-litoral");
    draft.login = QStringLiteral(" recepcao ");
    draft.password = QStringLiteral("S3nha!");
    return draft;
}

} // namespace

// Works from the inside out: first the pure functions of PortalLoginRules, then the form
// controller that saves one login, then the manager controller that lists and deletes them. Both
// controllers take the signed-in user from a UserProfileProvider, here user 7, and fail without a
// request when it has no profile. Otherwise they send to the fake backend and report through
// signals, so messages are collected from before the call and the checks wait for the reply.
class ConvenioPasswordManagerControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SignedIn::useClinicClock(); }

    // Edit and delete by role and owner: the owner always; a public login
    // the editors, and in the plan details master too; another user's
    // private login nobody.
    void whoManages_data()
    {
        QTest::addColumn<UserRole>("role");
        QTest::addColumn<QString>("owner");   // "self", "other", "none"
        QTest::addColumn<bool>("inManager");
        QTest::addColumn<bool>("inPlanDetails");
        // Every role is crossed with the three kinds of owner, which makes 15 rows.
        const QList<std::pair<UserRole, const char *>> roles{{UserRole::admin, "admin"},
                                                             {UserRole::gerente, "gerente"},
                                                             {UserRole::coordenador, "coordenador"},
                                                             {UserRole::master, "master"},
                                                             {UserRole::colaborador, "colaborador"}};
        for (const auto &[role, name] : roles) {
            // True for admin, gerente and coordenador.
            const bool editor = role != UserRole::master && role != UserRole::colaborador;
            QTest::addRow("%s, own login", name) << role << "self" << true << true;
            // Not even an admin may touch another user's private login, in either place.
            QTest::addRow("%s, another user's", name) << role << "other" << false << false;
            // Master is the one role for which the place decides: a public login is closed to it
            // in the manager and open in the plan details. A colaborador gets neither.
            QTest::addRow("%s, public", name) << role << "none" << editor << (editor || role == UserRole::master);
        }
    }
    void whoManages()
    {
        QFETCH(UserRole, role);
        QFETCH(QString, owner);
        QFETCH(bool, inManager);
        QFETCH(bool, inPlanDetails);
        // User 7 is the one passed to canManage() below, so 7 means an own login, 3 someone
        // else's, and no value a public one.
        const std::optional<int> ownerId = owner == u"self" ? std::optional<int>(7)
                                           : owner == u"other" ? std::optional<int>(3)
                                                               : std::nullopt;
        const ConvenioPassword login = loginOwnedBy(ownerId);
        QCOMPARE(PortalLoginRules::canManage(login, 7, role, Place::Manager), inManager);
        QCOMPARE(PortalLoginRules::canManage(login, 7, role, Place::PlanDetails), inPlanDetails);
        // Nobody signed in manages nothing.
        QVERIFY(!PortalLoginRules::canManage(login, std::nullopt, role, Place::PlanDetails));
    }

    void whoIsOfferedThePrivateSwitch_data()
    {
        QTest::addColumn<UserRole>("role");
        QTest::addColumn<bool>("manager");
        QTest::addColumn<bool>("planAdd");
        QTest::newRow("admin") << UserRole::admin << true << true;
        QTest::newRow("gerente") << UserRole::gerente << true << true;
        QTest::newRow("coordenador") << UserRole::coordenador << true << true;
        // Master differs by form here as well: no switch in the manager, but one when adding from
        // the plan details.
        QTest::newRow("master") << UserRole::master << false << true;
        QTest::newRow("colaborador") << UserRole::colaborador << false << false;
    }
    void whoIsOfferedThePrivateSwitch()
    {
        QFETCH(UserRole, role);
        QFETCH(bool, manager);
        QFETCH(bool, planAdd);
        QCOMPARE(PortalLoginRules::offersPrivacySwitch(role, Form::Manager), manager);
        QCOMPARE(PortalLoginRules::offersPrivacySwitch(role, Form::PlanDetailsAdd), planAdd);
        // Editing from the plan details never offers the switch, whatever the role, and adding
        // does not offer it when no role is known.
        QVERIFY(!PortalLoginRules::offersPrivacySwitch(role, Form::PlanDetailsEdit));
        QVERIFY(!PortalLoginRules::offersPrivacySwitch(std::nullopt, Form::PlanDetailsAdd));
    }

    // What each form sends for the signed-in user 7: the user id and the
    // private flag by the form's rule, the texts as typed.
    void whatIsSent_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<Form>("form");
        QTest::addColumn<QString>("login");   // "", "public", "own"
        // With -1 the test never calls setPrivate(), so the row shows the form's own starting
        // value; 0 switches privacy off.
        QTest::addColumn<int>("switchTo");    // -1: left as it starts
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("userId");
        QTest::addColumn<bool>("isPrivate");
        // The manager sends the user's own id even for a public login, so there only is_private
        // tells public from private.
        QTest::newRow("manager: admin edits a public login, switch left off")
            << "admin" << Form::Manager << "public" << -1 << QByteArray("PUT") << QByteArray("7") << false;
        // A colaborador is offered no switch in the manager, so the untouched default has to be
        // private already.
        QTest::newRow("manager: colaborador adds, private without a switch")
            << "colaborador" << Form::Manager << "" << -1 << QByteArray("POST") << QByteArray("7") << true;
        QTest::newRow("manager: gerente adds a public one")
            << "gerente" << Form::Manager << "" << 0 << QByteArray("POST") << QByteArray("7") << false;
        // Adding from the plan details marks a public login with user id 0, where the manager
        // would send 7.
        QTest::newRow("plan details: add with the switch off")
            << "master" << Form::PlanDetailsAdd << "" << 0 << QByteArray("POST") << QByteArray("0") << false;
        QTest::newRow("plan details: add, private")
            << "colaborador" << Form::PlanDetailsAdd << "" << -1 << QByteArray("POST") << QByteArray("7") << true;
        // An edit from the plan details keeps the owner the login had: a public one goes back as
        // null, neither 0 nor the id of the master who edits it.
        QTest::newRow("plan details: edit of a public login")
            << "master" << Form::PlanDetailsEdit << "public" << -1 << QByteArray("PUT") << QByteArray("null") << false;
        // The same rule with an owner: 7 is kept and the login stays private, though this form has
        // no switch.
        QTest::newRow("plan details: edit of an own login")
            << "colaborador" << Form::PlanDetailsEdit << "own" << -1 << QByteArray("PUT") << QByteArray("7") << true;
    }
    void whatIsSent()
    {
        QFETCH(QString, role);
        QFETCH(Form, form);
        QFETCH(QString, login);
        QFETCH(int, switchTo);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, userId);
        QFETCH(bool, isPrivate);
        SignedInProfile s;
        QVERIFY(s.start(SignedIn::profile(role)));
        // Both answers are registered for every row, so a save sent with the wrong method still
        // gets a reply and is caught by the method check.
        s.backend.on("POST", kMine, FakeReply::json(201, R"({"id":9})"));
        s.backend.on("PUT", kMine + u"/5"_qs, FakeReply::json(200, R"({"id":5})"));
        std::optional<ConvenioPassword> edited;
        // An empty cell leaves edited without a value, which makes the controller add a login
        // instead of updating one.
        if (!login.isEmpty())
            edited = loginOwnedBy(login == u"own" ? std::optional<int>(7) : std::nullopt);
        PortalLoginFormController controller(form, &s.profiles, edited);
        if (switchTo >= 0)
            controller.setPrivate(switchTo == 1);
        QSignalSpy finished(&controller, &PortalLoginFormController::finished);
        controller.save(typed());
        QTRY_COMPARE(finished.size(), 1);
        // The signal's argument tells success from failure; savesThatFail() expects false for a
        // refused save.
        QCOMPARE(finished.first().first().toBool(), true);
        const RecordedRequest &sent = s.backend.lastRequest();
        QCOMPARE(sent.method, method);
        const Json body = Json::parse(sent.body.toStdString());
        // Comparing the dumped JSON lets a single column tell null, 0 and 7 apart, which reading
        // the value as an integer could not.
        QCOMPARE(QByteArray::fromStdString(body["user_id"].dump()), userId);
        QCOMPARE(body["is_private"].get<bool>(), isPrivate);
        QCOMPARE(qstr(body["login"].get<std::string>()), u" recepcao "_qs);
        QCOMPARE(qstr(body["convenio_id"].get<std::string>()), u"unimed-litoral"_qs);
    }

    // One save at a time: a second press while the first is on its way
    // sends nothing; the answer closes with its message.
    void aSecondSaveWhileSavingSendsNothing()
    {
        SignedInProfile s;
        QVERIFY(s.start(SignedIn::profile(QStringLiteral("admin"))));
        s.backend.on("POST", kMine, FakeReply::json(201, R"({"id":9})"));
        // Holding the reply keeps the first save under way for as long as the test needs, whatever
        // the speed of the machine.
        s.backend.hold("POST", kMine);
        PortalLoginFormController controller(Form::Manager, &s.profiles, std::nullopt);
        QList<Feedback> messages;
        connect(&controller, &PortalLoginFormController::feedback, this,
                [&](const Feedback &m) { messages.append(m); });
        controller.save(typed());
        QVERIFY(controller.isSaving());
        controller.save(typed());
        // Waits until the first request has reached the backend; the pause after it gives a
        // wrongly sent second one time to arrive before the count.
        QTRY_COMPARE(s.backend.heldCount(), 1);
        QTest::qWait(50);
        QCOMPARE(s.backend.requestCount("POST", kMine), 1);
        s.backend.release();
        QTRY_VERIFY(!controller.isSaving());
        // The whole list is compared, so the ignored second press must not have produced a message
        // either.
        QCOMPARE(messages, (QList<Feedback>{{u"Senha adicionada com sucesso!"_qs, Feedback::Success}}));
    }

    // A refused save closes its dialog with the error; a save that cannot
    // start says why and sends nothing.
    void savesThatFail()
    {
        SignedInProfile s;
        QVERIFY(s.start(SignedIn::profile(QStringLiteral("admin"))));
        s.backend.on("PUT", kMine + u"/5"_qs, FakeReply::json(403, R"({"message":"Sem permissão."})"));
        {
            // The backend refuses this one. The text is built in layers: the action that failed,
            // then the connection prefix, then the status with the message from the reply.
            PortalLoginFormController controller(Form::PlanDetailsEdit, &s.profiles, loginOwnedBy(7));
            QList<Feedback> messages;
            connect(&controller, &PortalLoginFormController::feedback, this,
                    [&](const Feedback &m) { messages.append(m); });
            QSignalSpy finished(&controller, &PortalLoginFormController::finished);
            controller.save(typed());
            QTRY_COMPARE(finished.size(), 1);
            QCOMPARE(finished.first().first().toBool(), false);
            QCOMPARE(messages, (QList<Feedback>{{u"Erro ao atualizar senha: Erro de conexão: Erro 403: Sem permissão."_qs,
                                                 Feedback::Error}}));
        }
        {
            // The stored login has no plan while the draft names one, so the error shows that this
            // form goes by the login being edited and not by the draft.
            PortalLoginFormController controller(Form::PlanDetailsEdit, &s.profiles, loginOwnedBy(7, std::nullopt));
            QList<Feedback> messages;
            connect(&controller, &PortalLoginFormController::feedback, this,
                    [&](const Feedback &m) { messages.append(m); });
            QSignalSpy finished(&controller, &PortalLoginFormController::finished);
            controller.save(typed());
            // Compared without waiting: the refusal has to come from within save() itself. As
            // finished stays silent, the dialog is not told to close.
            QCOMPARE(messages, (QList<Feedback>{{u"Erro: ID do convênio não encontrado."_qs, Feedback::Error}}));
            QVERIFY(finished.isEmpty());
            QVERIFY(!controller.isSaving());
        }
        // A provider that never loaded a profile, so there is no user id to save under even though
        // the client is signed in.
        UserProfileProvider nobody;
        // The same lack of a user is worded differently by each form, and both messages are Plain,
        // not Error.
        for (const auto &[form, text] :
             QList<std::pair<Form, QString>>{{Form::Manager, u"Erro: Perfil do usuário não encontrado."_qs},
                                             {Form::PlanDetailsAdd, u"Erro: Usuário não autenticado."_qs}}) {
            PortalLoginFormController controller(form, &nobody, std::nullopt);
            QList<Feedback> messages;
            connect(&controller, &PortalLoginFormController::feedback, this,
                    [&](const Feedback &m) { messages.append(m); });
            controller.save(typed());
            QCOMPARE(messages, (QList<Feedback>{{text, Feedback::Plain}}));
            QVERIFY(!controller.isSaving());
        }
        QTest::qWait(50);
        // The single PUT is the refused one from the first block; none of the later attempts may
        // have added a request.
        QCOMPARE(s.backend.requestCount("PUT", kMine + u"/5"_qs), 1);
        QCOMPARE(s.backend.requestCount("POST", kMine), 0);
    }

    // The manager's plan choice: every plan in the reply's order, or the
    // failure's text.
    void plansForTheChoice()
    {
        SignedInProfile s;
        QVERIFY(s.start());
        s.backend.on("GET", u"/api/convenios"_qs,
                     FakeReply::json(200, R"([{"id":"vida-mais","name":"Vida Mais"},{"id":"b","name":"Beta"}])"));
        PortalLoginFormController controller(Form::Manager, &s.profiles, std::nullopt);
        QCOMPARE(controller.plansState(), PortalLoginFormController::PlansState::Idle);
        // Building the controller loads nothing. The call moves the state to Loading at once,
        // before any reply can be handled.
        controller.loadPlans();
        QCOMPARE(controller.plansState(), PortalLoginFormController::PlansState::Loading);
        QTRY_COMPARE(controller.plansState(), PortalLoginFormController::PlansState::Loaded);
        QCOMPARE(controller.plans().size(), 2);
        // "Vida Mais" stays ahead of "Beta", so the plans are not sorted by name.
        QCOMPARE(controller.plans().first().id, u"vida-mais"_qs);

        // Answering the same path anew lets one controller go from a loaded list to a failed
        // reload.
        s.backend.on("GET", u"/api/convenios"_qs, FakeReply::json(500, "{}"));
        controller.loadPlans();
        QTRY_COMPARE(controller.plansState(), PortalLoginFormController::PlansState::Failed);
        QCOMPARE(controller.error(), u"Erro de conexão: Erro 500: Falha ao carregar convênios."_qs);
    }

    // The list starts loaded and empty; start() reads the profile and loads
    // the user's logins, public and private apart in the reply's order.
    void theList()
    {
        SignedInProfile s;
        QVERIFY(s.start(SignedIn::profile(QStringLiteral("gerente"))));
        // Login 1 is the user's own and 3 belongs to someone else, yet both count as private
        // because they have an owner. Login 2 lacks user_id and 4 has it null, and both count as
        // public. The names B and A are out of order to show that nothing is sorted.
        s.backend.on("GET", kMine,
                     FakeReply::json(200, R"([{"id":1,"user_id":7,"convenio_name":"B"},{"id":2,"convenio_name":"A"},)"
                                          R"({"id":3,"user_id":3},{"id":4,"user_id":null}])"));
        ConvenioPasswordManagerController controller(&s.profiles);
        // Loaded is also the state before the first load, so an empty list in this state does not
        // prove that anything was read.
        QCOMPARE(controller.state(), ConvenioPasswordManagerController::State::Loaded);
        QVERIFY(controller.logins().isEmpty());
        controller.start();
        QCOMPARE(controller.state(), ConvenioPasswordManagerController::State::Loading);
        QTRY_COMPARE(controller.state(), ConvenioPasswordManagerController::State::Loaded);
        // The id in the query comes from the profile, which is why start() needs one.
        QCOMPARE(s.backend.lastRequest().query.toString(), u"user_id=7"_qs);
        QList<int> ids;
        for (const ConvenioPassword &l : controller.publicLogins())
            ids.append(l.id);
        QCOMPARE(ids, (QList<int>{2, 4}));
        ids.clear();
        for (const ConvenioPassword &l : controller.privateLogins())
            ids.append(l.id);
        QCOMPARE(ids, (QList<int>{1, 3}));
        // Positions count over the whole list, public and private together: at(1) is login 2 and
        // at(2) is login 3.
        QVERIFY(controller.canManage(controller.logins().at(1)));    // public, gerente
        QVERIFY(!controller.canManage(controller.logins().at(2)));   // someone else's
        QVERIFY(!controller.passwordsShown());
        controller.togglePasswords();
        QVERIFY(controller.passwordsShown());

        s.backend.on("GET", kMine, FakeReply::json(500, "{}"));
        // refresh() repeats the read with the controller already started, and a failure has to
        // replace the Loaded state.
        controller.refresh();
        QTRY_COMPARE(controller.state(), ConvenioPasswordManagerController::State::Failed);
        QCOMPARE(controller.error(), u"Erro de conexão: Erro 500: Falha ao carregar senhas."_qs);
    }

    void noProfileNoList()
    {
        SignedInProfile s;
        QVERIFY(s.start());
        // The client is signed in but this provider holds no profile, so the failure comes from
        // the missing user id and not from a refused request.
        UserProfileProvider nobody;
        ConvenioPasswordManagerController controller(&nobody);
        controller.start();
        // Checked with no wait, since start() must fail on the spot. The pause below then confirms
        // that no read was sent after all.
        QCOMPARE(controller.state(), ConvenioPasswordManagerController::State::Failed);
        QCOMPARE(controller.error(), u"ID do usuário não encontrado. Faça login novamente."_qs);
        QTest::qWait(50);
        QCOMPARE(s.backend.requestCount("GET", kMine), 0);
    }

    // One deletion at a time; taken: green and a reload; refused: red and
    // the list as it was.
    void deletion()
    {
        SignedInProfile s;
        QVERIFY(s.start(SignedIn::profile(QStringLiteral("admin"))));
        s.backend.on("GET", kMine, FakeReply::json(200, R"([{"id":5},{"id":6}])"));
        s.backend.on("DELETE", kMine + u"/5"_qs, FakeReply::json(200, R"({"message":"ok"})"));
        s.backend.on("DELETE", kMine + u"/6"_qs, FakeReply::json(404, R"({"message":"Senha não encontrada."})"));
        ConvenioPasswordManagerController controller(&s.profiles);
        QList<Feedback> messages;
        connect(&controller, &ConvenioPasswordManagerController::feedback, this,
                [&](const Feedback &m) { messages.append(m); });
        QSignalSpy ended(&controller, &ConvenioPasswordManagerController::deletionEnded);
        controller.start();
        // The first read must be over before a deletion starts, so that the count of GETs below
        // separates it from the reload.
        QTRY_COMPARE(controller.logins().size(), 2);

        // Only login 5 is held, which keeps its deletion under way while the second call for it is
        // made.
        s.backend.hold("DELETE", kMine + u"/5"_qs);
        controller.deleteLogin(5);
        QVERIFY(controller.isDeleting());
        // Must be ignored, not queued: the count of DELETE requests is still 1 after the first one
        // has ended.
        controller.deleteLogin(5);
        QTRY_COMPARE(s.backend.heldCount(), 1);
        s.backend.release();
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().toBool(), true);
        QCOMPARE(s.backend.requestCount("DELETE", kMine + u"/5"_qs), 1);
        QCOMPARE(messages.last(), (Feedback{u"Senha excluída com sucesso!"_qs, Feedback::Success}));
        // The second GET is the reload after a successful deletion. It is waited for because the
        // reload is a request of its own and may reach the backend after deletionEnded.
        QTRY_COMPARE(s.backend.requestCount("GET", kMine), 2);

        // A new deletion is accepted once the previous one has ended. This one is refused with
        // 404, so deletionEnded carries false and the reply's message ends up in the error text.
        controller.deleteLogin(6);
        QTRY_COMPARE(ended.size(), 2);
        QCOMPARE(ended.last().first().toBool(), false);
        QCOMPARE(messages.last(),
                 (Feedback{u"Erro ao excluir senha: Erro de conexão: Erro 404: Senha não encontrada."_qs, Feedback::Error}));
        QTest::qWait(50);
        // Still 2 after the pause: a refused deletion triggers no reload, so the list on screen
        // stays as it was.
        QCOMPARE(s.backend.requestCount("GET", kMine), 2);
        QVERIFY(!controller.isDeleting());
    }
};

QTEST_GUILESS_MAIN(ConvenioPasswordManagerControllerTest)
#include "test_convenio_password_manager_controller.moc"
