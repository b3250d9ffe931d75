/*
 * Checks how a user's role and function decide what the app lets them do, and how the provider's
 * state moves when a profile fetch or a stored login succeeds or fails. The permission tests serve
 * a made-up profile from a local fake backend, load it through the provider's real fetch and then
 * ask the provider the permission questions. The login test starts one step earlier, with a token
 * in a fake credential store whose payload names the user to fetch. Stores and backend have to be
 * in place before the provider makes its first request.
 */
#include "support/await_task.h"
#include "support/fake_backend.h"
#include "support/test_env.h"

#include "providers/user_profile_provider.h"
#include "utils/api_constants.h"

#include <QSignalSpy>

namespace {

// Builds a token of three dot-separated parts, each base64url without padding. The last part is
// just the encoded bytes "sig", not a real signature, so such a token only serves code that reads
// the payload without verifying it.
QString tokenFor(const QByteArray &payload)
{
    const auto enc = [](const QByteArray &b) {
        return QString::fromLatin1(b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    return enc(R"({"alg":"HS256"})") + u'.' + enc(payload) + u'.' + enc("sig");
}

// A null funcao leaves "funcao_nome" out of the JSON altogether, while an empty but non-null one
// would be written as an empty string. Rows that pass QString() therefore test a profile without
// the key.
QByteArray profileJson(int id, const QString &cargo, const QString &funcao)
{
    Json json = {{"id", id}, {"nome", "Fulana"}, {"cargo", cargo.toStdString()}};
    if (!funcao.isNull())
        json["funcao_nome"] = funcao.toStdString();
    return encodeJson(json);
}

// A provider whose profile was loaded from the fake backend.
void loadProfile(UserProfileProvider &provider, FakeBackend &backend, const QString &cargo, const QString &funcao)
{
    // The route is fixed to user 3, so the id in the reply, the path and the fetch call must
    // change together. A failing QVERIFY here returns only from this helper; the calling test
    // still runs on.
    backend.on("GET", "/user/3", FakeReply::json(200, profileJson(3, cargo, funcao)));
    QVERIFY(awaitTask(provider.fetchUserProfile(3)));
}

// The function name is compared exactly: the rows with it in lower case or with a trailing space
// must not count as HR.
const QString kRh = QStringLiteral("Gestão de Pessoas (RH)");

} // namespace

// QtTest runs each slot once for every row its _data partner adds. The values streamed into a row
// must follow the order and types of the addColumn calls, and QFETCH finds them by column name.
class UserProfileProviderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void userRoleFromCargo_data()
    {
        QTest::addColumn<QString>("cargo");
        QTest::addColumn<int>("role");
        QTest::newRow("admin") << "admin" << int(UserRole::admin);
        QTest::newRow("any case") << "GeReNtE" << int(UserRole::gerente);
        QTest::newRow("coordenador") << "coordenador" << int(UserRole::coordenador);
        QTest::newRow("master") << "master" << int(UserRole::master);
        QTest::newRow("colaborador") << "colaborador" << int(UserRole::colaborador);
        // Letter case is ignored but spaces are not, so " admin" gives desconhecido although
        // "GeReNtE" gives gerente.
        QTest::newRow("not trimmed") << " admin" << int(UserRole::desconhecido);
        QTest::newRow("unknown text") << "diretor" << int(UserRole::desconhecido);
        QTest::newRow("absent") << QString() << int(UserRole::desconhecido);
    }
    void userRoleFromCargo()
    {
        QFETCH(QString, cargo);
        QFETCH(int, role);
        // A null string stands for a missing cargo and becomes nullopt, which has to map to
        // desconhecido like any unknown text.
        const std::optional<QString> text = cargo.isNull() ? std::nullopt : std::optional<QString>(cargo);
        QCOMPARE(int(UserRoles::fromString(text)), role);
    }

    void permissions_data()
    {
        QTest::addColumn<QString>("cargo");
        QTest::addColumn<QString>("funcao");
        QTest::addColumn<bool>("canPostNotice");
        QTest::addColumn<bool>("isRhManager");
        // Admin is an HR manager without any function. Gerente and coordenador need the exact HR
        // function for that, and master does not get it even with the function, though it may post
        // notices.
        QTest::newRow("admin") << "admin" << QString() << true << true;
        QTest::newRow("gerente of HR") << "gerente" << kRh << true << true;
        QTest::newRow("gerente of HR in lower case") << "gerente" << kRh.toLower() << true << false;
        QTest::newRow("gerente elsewhere") << "gerente" << "Financeiro" << true << false;
        QTest::newRow("coordenador of HR") << "coordenador" << kRh << true << true;
        QTest::newRow("coordenador of HR with a space") << "coordenador" << kRh + u' ' << true << false;
        QTest::newRow("master of HR") << "master" << kRh << true << false;
        QTest::newRow("colaborador of HR") << "colaborador" << kRh << false << false;
        QTest::newRow("unknown role") << "estagiario" << kRh << false << false;
    }
    void permissions()
    {
        QFETCH(QString, cargo);
        QFETCH(QString, funcao);
        QFETCH(bool, canPostNotice);
        QFETCH(bool, isRhManager);
        TestStores::install();
        FakeBackend backend;
        QVERIFY(backend.start());
        UserProfileProvider provider;
        loadProfile(provider, backend, cargo, funcao);
        QCOMPARE(provider.canPostNotice(), canPostNotice);
        QCOMPARE(provider.isRhManager(), isRhManager);
    }

    void canViewTool_data()
    {
        QTest::addColumn<QString>("cargo");
        QTest::addColumn<QString>("funcao");
        QTest::addColumn<QString>("requiredFunction");
        QTest::addColumn<QString>("requiredCargo");
        QTest::addColumn<bool>("visible");
        // A null requirement column means the tool does not ask for it. For roles other than
        // master and admin, one match is enough when both are asked: the function alone opens the
        // tool for a colaborador where gerente is asked, and the role alone opens it for a gerente
        // of another function.
        QTest::newRow("open tool") << "colaborador" << QString() << QString() << QString() << true;
        QTest::newRow("master sees all") << "master" << QString() << "Telefonista" << "gerente" << true;
        QTest::newRow("admin sees all") << "admin" << QString() << "Telefonista" << QString() << true;
        QTest::newRow("function matches") << "colaborador" << "Telefonista" << "Telefonista" << QString() << true;
        QTest::newRow("function differs, no role asked") << "colaborador" << "Recepção" << "Telefonista" << QString() << false;
        QTest::newRow("function matches, other role asked")
            << "colaborador" << "Telefonista" << "Telefonista" << "gerente" << true;
        QTest::newRow("colaborador, gerente asked") << "colaborador" << "Telefonista" << QString() << "gerente" << false;
        QTest::newRow("gerente, gerente asked") << "gerente" << QString() << QString() << "gerente" << true;
        // The asked role must match; coordenador does not stand in for gerente.
        QTest::newRow("coordenador, gerente asked") << "coordenador" << QString() << QString() << "gerente" << false;
        QTest::newRow("role asked, function differs") << "gerente" << "Financeiro" << "Telefonista" << "gerente" << true;
    }
    void canViewTool()
    {
        QFETCH(QString, cargo);
        QFETCH(QString, funcao);
        QFETCH(QString, requiredFunction);
        QFETCH(QString, requiredCargo);
        QFETCH(bool, visible);
        TestStores::install();
        FakeBackend backend;
        QVERIFY(backend.start());
        UserProfileProvider provider;
        ToolRequirement tool;
        if (!requiredFunction.isNull())
            tool.requiredFunction = requiredFunction;
        if (!requiredCargo.isNull())
            tool.requiredCargo = UserRoles::fromString(requiredCargo);
        // Holds for the "open tool" row too: without a profile, even a tool that asks for nothing
        // stays hidden.
        QVERIFY(!provider.canViewTool(tool));   // nothing before a profile is loaded
        loadProfile(provider, backend, cargo, funcao);
        QCOMPARE(provider.canViewTool(tool), visible);
    }

    // An id of 0 is refused with an error text but without the changed signal, so a listener that
    // relies on the signal alone does not learn of it. No backend is set up here.
    void fetchUserProfileRejectsIdsBelowOne()
    {
        UserProfileProvider provider;
        QSignalSpy changed(&provider, &UserProfileProvider::changed);
        QVERIFY(!awaitTask(provider.fetchUserProfile(0)));
        QCOMPARE(provider.errorText(), std::optional<QString>(u"ID de usuário inválido."_qs));
        QCOMPARE(changed.count(), 0);
        QVERIFY(!provider.isLoading());
    }

    void failedFetchClearsTheProfile_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("error");
        // The expected text joins the HTTP status with the "message" field of the 401 body served
        // below.
        QTest::newRow("refused") << false << u"Erro 401: Falha ao carregar perfil do usuário. Resposta: Token expirado."_qs;
        // The network layer's own words; nothing to strip.
        QTest::newRow("no connection") << true << u"Connection refused"_qs;
    }
    void failedFetchClearsTheProfile()
    {
        QFETCH(bool, drop);
        QFETCH(QString, error);
        TestStores::install();
        FakeBackend backend;
        QVERIFY(backend.start());
        UserProfileProvider provider;
        loadProfile(provider, backend, QStringLiteral("admin"), QString());
        QVERIFY(provider.canPostNotice());

        // The failure is set up only after loadProfile, which needs a working backend. In the
        // refused row the 401 registered here has to replace the 200 already set for the same
        // route.
        if (drop)
            ApiConstants::setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        else
            backend.on("GET", "/user/3", FakeReply::json(401, R"({"message":"Token expirado."})"));
        // Created after the first load, so the count of 2 covers the failing fetch alone.
        QSignalSpy changed(&provider, &UserProfileProvider::changed);
        QVERIFY(!awaitTask(provider.fetchUserProfile(3)));
        QCOMPARE(changed.count(), 2);   // loading, then the outcome
        QVERIFY(!provider.userProfile());
        QVERIFY(!provider.isLoading());
        const QString text = provider.errorText().value_or(QString());
        if (error.endsWith(u'…')) {
            QVERIFY2(text.startsWith(error.chopped(1)) && !text.startsWith(u"ClientException"), qPrintable(text));
        } else {
            QCOMPARE(text, error);
        }
        // The loaded admin passed canPostNotice before, so these checks show that the rights go
        // away with the profile, down to a tool with no requirement.
        QVERIFY(!provider.canPostNotice());
        QVERIFY(!provider.isRhManager());
        QVERIFY(!provider.canViewTool({}));
    }

    void checkAuthStatus_data()
    {
        QTest::addColumn<QString>("token");      // null: none stored
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<int>("reply");          // status of GET /user/7; 0: no connection
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("requests");
        // The exp of 1 is one second after the epoch, long past, yet the "profile loads" row ends
        // authenticated: expiry is not judged on the client, and the backend's answer decides.
        const QString good = tokenFor(R"({"user_id":7,"exp":1})");
        QTest::newRow("no token") << QString() << false << 200 << int(AuthStatus::unauthenticated) << 0;
        QTest::newRow("profile loads") << good << false << 200 << int(AuthStatus::authenticated) << 1;
        QTest::newRow("token refused") << good << false << 401 << int(AuthStatus::unauthenticated) << 1;
        // No request is counted because the call goes to a closed port instead of the fake
        // backend.
        QTest::newRow("backend unreachable") << good << false << 0 << int(AuthStatus::unauthenticated) << 0;
        QTest::newRow("token without user id") << tokenFor(R"({"sub":7})") << false << 200
                                               << int(AuthStatus::unauthenticated) << 0;
        QTest::newRow("store unreadable") << good << true << 200 << int(AuthStatus::unauthenticated) << 0;
    }
    void checkAuthStatus()
    {
        QFETCH(QString, token);
        QFETCH(bool, unreadable);
        QFETCH(int, reply);
        QFETCH(int, status);
        QFETCH(int, requests);
        TestStores stores = TestStores::install();
        if (!token.isNull())
            stores.credentials->values.insert(QStringLiteral("jwt_token"), token);
        // Only reads through the store fail; the token stays in the map, which the check at the
        // end looks at directly.
        stores.credentials->failReads = unreadable;
        FakeBackend backend;
        QVERIFY(backend.start());
        if (reply == 0)
            ApiConstants::setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        else
            backend.on("GET", "/user/7", FakeReply::json(reply, reply == 200 ? profileJson(7, u"gerente"_qs, kRh)
                                                                             : QByteArray(R"({"message":"Token inválido."})")));

        UserProfileProvider provider;
        // A new provider reports checking until the first check has ended, not unauthenticated.
        QCOMPARE(int(provider.status()), int(AuthStatus::checking));
        QList<AuthStatus> seen;
        // Records the status at each signal, so the order can be checked afterwards: the first
        // signal still shows checking and the last one the outcome.
        connect(&provider, &UserProfileProvider::changed, this, [&] { seen.append(provider.status()); });
        awaitTask(provider.checkAuthStatus());
        QCOMPARE(int(provider.status()), status);
        QCOMPARE(int(seen.first()), int(AuthStatus::checking));
        QCOMPARE(int(seen.last()), status);
        QCOMPARE(backend.requests().size(), requests);
        // A profile is present exactly when the status is authenticated; in the 401 row the
        // request is made but no profile remains.
        QCOMPARE(provider.userProfile().has_value(), status == int(AuthStatus::authenticated));
        // A refused token stays stored.
        QCOMPARE(stores.credentials->values.contains(QStringLiteral("jwt_token")), !token.isNull());
        if (status == int(AuthStatus::authenticated))
            QVERIFY(provider.isRhManager());
    }

    // The text carries the type name and a dot before the value, so renaming an enumerator must
    // not change these strings unnoticed.
    void authStatusTextForm()
    {
        QCOMPARE(toString(AuthStatus::checking), u"AuthStatus.checking"_qs);
        QCOMPARE(toString(AuthStatus::authenticated), u"AuthStatus.authenticated"_qs);
        QCOMPARE(toString(AuthStatus::unauthenticated), u"AuthStatus.unauthenticated"_qs);
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(UserProfileProviderTest)
#include "test_user_profile_provider.moc"
