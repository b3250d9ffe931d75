// The user list's state without widgets: the card rules, paging (which page
// shows, the label and the buttons, what a failed or overtaken load
// leaves), the search asked of the backend, and the four actions with what
// they send and say; the function assignment's lists and its one save.

#include "support/signed_in.h"

#include "controllers/admin/assign_function_controller.h"
#include "controllers/admin/user_management_controller.h"

#include <nlohmann/json.hpp>

#include <QSignalSpy>
#include <QTest>

namespace {

// Drives the user list controller and the function assignment controller against a fake backend
// and checks them through their getters and signals. Tables of rows feed the paired test slots for
// card texts, matching, paging and actions; the other slots play out one longer sequence. Requests
// travel through the event loop, so a test acts, waits for the backend or controller to settle,
// and then compares. Where the order of replies matters, the backend holds them and the test
// releases them by index. Request counts are cumulative, so they are compared with a number taken
// just before the step.
const QString kUsers = QStringLiteral("/api/users");

// The reply for each page asked.
using Replies = QMap<int, FakeReply>;

// QString is turned into UTF-8 by toStdString, the encoding the JSON library needs to write the
// accented names. The record has no function or department, and it is active.
Json userJson(int id, const QString &nome, const char *cargo = "colaborador")
{
    return Json{{"id", id},
                {"nome", nome.toStdString()},
                {"email", QStringLiteral("user%1@varena.com.br").arg(id).toStdString()},
                {"cargo", cargo},
                {"is_active", true}};
}

// The backend's paged list of `total` users named "Usuário <n>"; one that
// searches keeps the names that hold the asked `search`.
FakeReply page(const RecordedRequest &r, int total, bool searches = true)
{
    // Pages are counted from 1 and both numbers come from the query, so the slice follows what the
    // controller asked for and not a size fixed here.
    const int number = r.query.queryItemValue(QStringLiteral("page")).toInt();
    const int limit = r.query.queryItemValue(QStringLiteral("limit")).toInt();
    // With `searches` false the text stays empty, and as an empty text is contained in any name,
    // all `total` users are found. The value is fully decoded so that accents sent as percent
    // escapes compare with the plain names.
    const QString search = searches ? r.query.queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded) : QString();
    QList<int> found;
    for (int i = 1; i <= total; ++i) {
        // This comparison is plain: case and accents must agree, unlike the matching in the
        // controller's own rules. Of 40 users, "3" finds 3, 13, 23 and 30 to 39, which makes 13.
        if (QStringLiteral("Usuário %1").arg(i).contains(search))
            found << i;
    }
    Json users = Json::array();
    // mid() cuts the slice short at the end of the list: 31 users at 15 a page give page 3 the
    // start index 30 and one user, and a page past the end gives an empty array.
    for (int i : found.mid((number - 1) * limit, limit))
        users.push_back(userJson(i, QStringLiteral("Usuário %1").arg(i)));
    // The total is the number found, counted after the search and before the page is cut, so the
    // controller can work out the pages of the search result.
    return FakeReply::json(200, QByteArray::fromStdString(
                                    Json{{"users", users}, {"total_count", int(found.size())}}.dump()));
}

// Builds a profile without a backend for the rules that need no request. The id is 3 unless the
// caller changes it, and the default role is why most card rows expect "Gerente". An absent
// function or department is nullopt, which differs from an empty text.
UserProfile user(const QString &nome, const QString &email, std::optional<QString> funcao = std::nullopt,
                 std::optional<QString> departamento = std::nullopt, UserRole role = UserRole::gerente)
{
    UserProfile u;
    u.id = 3;
    u.nome = nome;
    u.email = email;
    u.cargo = role;
    u.funcaoNome = std::move(funcao);
    u.departamentoNome = std::move(departamento);
    return u;
}

// A user list on the fake backend, with what it said.
struct List : SignedInProfile {
    NetworkWatch network;
    // Held by pointer because the controller is built in open(), after the signed-in profile has
    // started.
    std::unique_ptr<UserManagementController> controller;
    QList<Feedback> messages;
    QStringList passwords;   // nome: password, as handed over

    // Starts the signed-in profile, then builds the controller, then listens, so nothing emitted
    // by a later load is missed. Returns false when the profile can't start, which callers turn
    // into a test failure with QVERIFY.
    bool open()
    {
        if (!start())
            return false;
        controller = std::make_unique<UserManagementController>();
        // The controller is also the context object, so both connections end together with it.
        QObject::connect(controller.get(), &UserManagementController::feedback, controller.get(),
                         [this](const Feedback &message) { messages.append(message); });
        QObject::connect(controller.get(), &UserManagementController::passwordReset, controller.get(),
                         [this](const QString &nome, const QString &password) { passwords << nome + QStringLiteral(": ") + password; });
        return true;
    }
    // Installs the paged reply for the list. Calling it again swaps the behaviour in the middle of
    // a test, as the search test does to get a backend that ignores the search. The values are
    // captured by copy because the handler runs long after this call has returned.
    void serve(int total, bool searches = true)
    {
        backend.on("GET", kUsers, [total, searches](const RecordedRequest &r) { return page(r, total, searches); });
    }
    int loads() const { return backend.requestCount("GET", kUsers); }
    // Loads the page and waits until it settled.
    bool load(int number)
    {
        // True means the load settled, not that it worked: a refused page also ends with the
        // network idle and the loading flag off. The count must be exactly one higher, so a
        // second, unwanted request makes the wait run out and return false.
        const int before = loads();
        controller->fetchUsers(number);
        return QTest::qWaitFor([&] { return loads() == before + 1 && network.idle() && !controller->isLoading(); },
                               TestWait::boundMs);
    }
};

QStringList names(const QList<UserProfile> &users)
{
    QStringList out;
    for (const UserProfile &u : users)
        out << u.nome;
    return out;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data isn't a test itself: it fills
// the table for its namesake, which then runs once for each row.
class UserManagementControllerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An empty optional in the last column means that the card has no function line at all, which
    // is not the same as a line with empty text.
    void cardLines_data()
    {
        QTest::addColumn<UserProfile>("user");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("roleLine");
        QTest::addColumn<std::optional<QString>>("functionLine");
        // The initial keeps the case of the name, so "ana" gives "a" and not "A".
        QTest::newRow("function and department")
            << user(u"ana Souza"_qs, u"ana@varena.com.br"_qs, u"Recepção"_qs, u"Atendimento"_qs) << "a"
            << "Gerente - ana@varena.com.br" << std::optional<QString>(u"Recepção (Atendimento)"_qs);
        // A department alone yields no line: the function decides whether there is one, and the
        // department is merely added in brackets.
        QTest::newRow("no function: one line")
            << user(u"Érica"_qs, u"erica@varena.com.br"_qs, std::nullopt, u"Atendimento"_qs) << "É"
            << "Gerente - erica@varena.com.br" << std::optional<QString>();
        QTest::newRow("function without department")
            << user(u"Bruno"_qs, u"b@v.br"_qs, u"Faturamento"_qs, std::nullopt, UserRole::desconhecido) << "B"
            << "Desconhecido - b@v.br" << std::optional<QString>(u"Faturamento"_qs);
        // With no character to take, the initial falls back to a question mark. The row of blanks
        // below expects the same, since the name is trimmed before its first character is read.
        QTest::newRow("empty name") << user(QString(), u"x@v.br"_qs, std::nullopt, std::nullopt, UserRole::admin)
                                    << "?" << "Admin - x@v.br" << std::optional<QString>();
        QTest::newRow("blanks around the name")
            << user(u" Valéria "_qs, u"v@v.br"_qs) << "V" << "Gerente - v@v.br" << std::optional<QString>();
        QTest::newRow("a name of blanks") << user(u"  "_qs, u"x@v.br"_qs) << "?" << "Gerente - x@v.br"
                                          << std::optional<QString>();
        // QString stores this one character as two UTF-16 units. Taking just the first unit would
        // give half a character, so the initial must hold both.
        QTest::newRow("a character outside the basic plane")
            << user(QString::fromUtf8("\xF0\x9D\x90\x80ntonio"), u"a@v.br"_qs) << QString::fromUtf8("\xF0\x9D\x90\x80")
            << "Gerente - a@v.br" << std::optional<QString>();
    }
    void cardLines()
    {
        // The fetched profile hides the helper function of the same name inside this slot.
        QFETCH(UserProfile, user);
        QFETCH(QString, initial);
        QFETCH(QString, roleLine);
        QFETCH(std::optional<QString>, functionLine);
        QCOMPARE(UserManagement::initial(user.nome), initial);
        QCOMPARE(UserManagement::roleAndEmail(user), roleLine);
        QCOMPARE(UserManagement::functionLine(user), functionLine);
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("matches");
        // An empty query matches, so a list without a search shows its whole page.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("part of the name, other case") << "CONCEI" << true;
        QTest::newRow("without the accents the name has") << "joao conceicao" << true;
        // Accents are dropped on both sides, so "mária" is found in "Maria" just as "joao" is
        // found in "João".
        QTest::newRow("accents the name lacks") << "mária" << true;
        QTest::newRow("the e-mail") << "@clinica.com" << true;
        // The two leading blanks occur nowhere in the name, so this row holds only if the query is
        // trimmed first.
        QTest::newRow("spaces around") << "  joão " << true;
        // The helper gives this user the role gerente, so a match on the role would show up here.
        QTest::newRow("the role is not searched") << "gerente" << false;
        QTest::newRow("nothing alike") << "zé" << false;
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(bool, matches);
        const UserProfile u = user(u"João Conceição Maria"_qs, u"jc@clinica.com.br"_qs);
        QCOMPARE(UserManagement::matches(u, query), matches);
    }

    // Which page shows and what the controls say, for the replies the
    // backend gives to the pages asked in turn.
    void paging_data()
    {
        // Replies are keyed by page number, so a row can give one page a good answer and the next
        // a refusal.
        QTest::addColumn<Replies>("replies");
        QTest::addColumn<QList<int>>("asked");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("back");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("users");
        QTest::addColumn<QString>("error");

        const auto json = [](const Json &body) { return FakeReply::json(200, QByteArray::fromStdString(body.dump())); };
        // Both ends are included: users(31, 31) is one user and users(16, 30) is fifteen.
        const auto users = [](int from, int to) {
            Json list = Json::array();
            for (int i = from; i <= to; ++i)
                list.push_back(userJson(i, QStringLiteral("Usuário %1").arg(i)));
            return list;
        };
        // The expected texts start with the status and the client's own wording, not with the
        // "falhou" sent here.
        const FakeReply refused = FakeReply::json(500, R"({"message":"falhou"})");
        // The page count is the total divided by 15 and rounded up: 31 users need 3 pages, so page
        // 3 is the last and "forward" is off.
        QTest::newRow("31 users, page 3")
            << Replies{{3, json({{"users", users(31, 31)}, {"total_count", 31}})}} << QList<int>{3}
            << "Página 3 de 3" << true << false << 1 << QString();
        QTest::newRow("31 users, page 1")
            << Replies{{1, json({{"users", users(1, 15)}, {"total_count", 31}})}} << QList<int>{1}
            << "Página 1 de 3" << false << true << 15 << QString();
        // A missing total counts as 0. That gives 0 pages and turns both buttons off, yet the two
        // users sent are still shown and no error is raised.
        QTest::newRow("no total_count")
            << Replies{{1, json({{"users", users(1, 2)}})}} << QList<int>{1} << "Página 1 de 0"
            << false << false << 2 << QString();
        // A failed load leaves the page, the label and the buttons as they were: 15 users of page
        // 2 remain, and the refusal of page 3 shows up only as a message.
        QTest::newRow("page 3 fails while page 2 shows")
            << Replies{{2, json({{"users", users(16, 30)}, {"total_count", 31}})}, {3, refused}}
            << QList<int>{2, 3} << "Página 2 de 3" << true << true << 15
            << "Erro ao carregar usuários: Erro 500: Falha ao carregar usuários.";
        // A missing "users" key reads as an empty list and not as an error, in contrast to the row
        // whose body is an array instead of an object.
        QTest::newRow("no users")
            << Replies{{1, json({{"total_count", 0}})}} << QList<int>{1} << "Página 1 de 0" << false
            << false << 0 << QString();
        QTest::newRow("the first load fails")
            << Replies{{1, refused}} << QList<int>{1} << "Página 1 de 0" << false << false << 0
            << "Erro ao carregar usuários: Erro 500: Falha ao carregar usuários.";
        // Status 200 is not enough: a body of the wrong shape is reported as a connection error.
        // What follows the colon is left open here.
        QTest::newRow("a reply that is not a page")
            << Replies{{1, FakeReply::json(200, "[]")}} << QList<int>{1} << "Página 1 de 0" << false
            << false << 0 << "Erro ao carregar usuários: Erro de conexão: ";
    }
    void paging()
    {
        QFETCH(Replies, replies);
        QFETCH(QList<int>, asked);
        QFETCH(QString, label);
        QFETCH(bool, back);
        QFETCH(bool, forward);
        QFETCH(int, users);
        QFETCH(QString, error);
        List l;
        QVERIFY(l.open());
        l.backend.on("GET", kUsers, [replies](const RecordedRequest &r) {
            return replies.value(r.query.queryItemValue(u"page"_qs).toInt());
        });
        // The pages are loaded one after the other, each settled before the next, so overlapping
        // loads play no part in this test.
        for (int number : asked)
            QVERIFY(l.load(number));
        // The recorded requests may include others than the list's, so they are filtered by path.
        // The exact query also shows that no empty search parameter is sent while nothing was
        // typed.
        for (const RecordedRequest &r : l.backend.requests()) {
            if (r.path == kUsers)
                QCOMPARE(r.query.toString(), QStringLiteral("page=%1&limit=15").arg(r.query.queryItemValue(u"page"_qs)));
        }
        QCOMPARE(l.controller->pageLabel(), label);
        QCOMPARE(l.controller->canGoBack(), back);
        QCOMPARE(l.controller->canGoForward(), forward);
        QCOMPARE(l.controller->pageUsers().size(), users);
        if (error.isEmpty()) {
            QVERIFY(l.messages.isEmpty());
        } else {
            QCOMPARE(l.messages.size(), 1);
            // Only the start is compared, because the row with the wrong body leaves the end of
            // its text open. On failure the whole message is printed.
            QVERIFY2(l.messages.first().text.startsWith(error), qPrintable(l.messages.first().text));
            QCOMPARE(l.messages.first().kind, Feedback::Error);
        }
        // The page's users are the query's: page 2 of the failing case kept.
        if (asked.size() == 2)
            QCOMPARE(l.controller->pageUsers().first().nome, u"Usuário 16"_qs);
    }

    // Loads that overlap: only the latest one asked shows, whatever the
    // order of the replies, and the loading flag stays until it ended.
    void anOvertakenLoadChangesNothing()
    {
        List l;
        QVERIFY(l.open());
        l.serve(31);
        l.backend.hold("GET", kUsers);
        l.controller->fetchUsers(1);
        l.controller->fetchUsers(2);
        // Both requests must have reached the backend before a release, otherwise the indexes
        // would not yet stand for page 1 (0) and page 2 (1).
        QTRY_COMPARE(l.backend.heldCount(), 2);
        // The later request is answered first. Page 1's reply stays held at index 0, so the
        // release further down still finds it there.
        l.backend.release(1);
        QTRY_VERIFY(!l.controller->isLoading());
        QCOMPARE(l.controller->currentPage(), 2);
        // The spy starts once page 2 is showing, so anything it records can only come from the
        // overtaken reply.
        QSignalSpy changes(l.controller.get(), &UserManagementController::changed);
        l.backend.release(0);
        // An idle network means the late reply has arrived, so the checks after it test that it
        // was ignored and not merely that it is still on its way.
        QTRY_VERIFY(l.network.idle());
        QCOMPARE(changes.size(), 0);
        QCOMPARE(l.controller->currentPage(), 2);
        QCOMPARE(l.controller->pageUsers().first().nome, u"Usuário 16"_qs);

        // Page buttons move from the page shown.
        l.backend.hold("GET", kUsers, false);
        l.controller->nextPage();
        QTRY_COMPARE(l.controller->currentPage(), 3);
        // Page 3 is allowed to finish before the requests are counted, so the count stands still
        // when the next step is tried from the last page.
        QTRY_VERIFY(!l.controller->isLoading());
        const int asked = l.loads();
        l.controller->nextPage();   // there is no page 4
        QCOMPARE(l.loads(), asked);
        l.controller->previousPage();
        QTRY_COMPARE(l.controller->currentPage(), 2);
    }

    // The search is the backend's: once the typing is quiet, page 1 of it
    // is asked for, from whichever page was shown, and later loads keep
    // asking for it; a backend that ignores it is narrowed here.
    void searchAsksTheBackendForPageOne()
    {
        List l;
        QVERIFY(l.open());
        l.serve(40);
        QVERIFY(l.load(1));
        // The search begins on page 3, so the return to page 1 can be seen.
        QVERIFY(l.load(3));
        const int asked = l.loads();
        l.controller->setSearchText(u" "_qs);
        // Two edits in quick succession must end in one request. The leading blank is also
        // trimmed: " 3" is sent as "3" and is reported that way by loadedSearch().
        l.controller->setSearchText(u" 3"_qs);
        QCOMPARE(l.loads(), asked);   // not while typing
        QVERIFY(!l.controller->isLoading());
        QTRY_VERIFY(l.loads() == asked + 1 && l.network.idle() && !l.controller->isLoading());
        QCOMPARE(l.backend.lastRequest().query.toString(), u"page=1&limit=15&search=3"_qs);
        QCOMPARE(l.controller->currentPage(), 1);
        // The 13 users found fit on one page, so the label counts the search result and not the 40
        // users.
        QCOMPARE(l.controller->pageLabel(), u"Página 1 de 1"_qs);
        QCOMPARE(l.controller->shownUsers().size(), 13);   // 3, 13, 23, 30 to 39
        QCOMPARE(l.controller->loadedSearch(), u"3"_qs);

        QVERIFY(l.load(1));
        QCOMPARE(l.backend.lastRequest().query.toString(), u"page=1&limit=15&search=3"_qs);
        // This is the third request since the count was taken: the search, the repeated load, and
        // now the cleared field. Clearing drops the parameter altogether, and 40 users give 3
        // pages again.
        l.controller->setSearchText(QString());
        QTRY_VERIFY(l.loads() == asked + 3 && l.network.idle() && !l.controller->isLoading());
        QCOMPARE(l.backend.lastRequest().query.toString(), u"page=1&limit=15"_qs);
        QCOMPARE(l.controller->pageLabel(), u"Página 1 de 3"_qs);
        QVERIFY(l.controller->loadedSearch().isEmpty());

        l.serve(40, false);
        l.controller->setSearchText(u"usuário 1"_qs);
        QTRY_VERIFY(l.loads() == asked + 4 && l.network.idle() && !l.controller->isLoading());
        // pageUsers() is what the backend sent, users 1 to 15; shownUsers() is that page narrowed
        // by the search. "usuário 1" keeps 1 and 10 to 15, seven in all, and the lower-case "u"
        // still matches.
        QCOMPARE(l.controller->pageUsers().size(), 15);
        QCOMPARE(names(l.controller->shownUsers()),
                 (QStringList{u"Usuário 1"_qs, u"Usuário 10"_qs, u"Usuário 11"_qs, u"Usuário 12"_qs, u"Usuário 13"_qs,
                              u"Usuário 14"_qs, u"Usuário 15"_qs}));
    }

    // Each action: what it sends, what it says, and whether the page loads
    // again afterwards.
    void actions_data()
    {
        // The `action` text picks the call to make in actions(). `path` and `body` are what the
        // backend must then receive, and an empty path means that no request belongs to the
        // action.
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("role desconhecido") << "role" << 200 << QByteArray("PUT") << "/api/users/9/role"
                                           << QByteArray(R"({"cargo":"desconhecido"})") << "Cargo atualizado com sucesso!"
                                           << int(Feedback::Success) << true;
        // The refused body says "Usuário não encontrado.", but the text expected here comes from
        // the status and the operation. Of the refused rows, only the reset expects the words the
        // body carries.
        QTest::newRow("role refused") << "role" << 403 << QByteArray("PUT") << "/api/users/9/role"
                                      << QByteArray(R"({"cargo":"desconhecido"})")
                                      << "Falha ao atualizar o cargo: Erro 403: Falha ao atualizar o cargo do usuário."
                                      << int(Feedback::Error) << false;
        QTest::newRow("activate") << "activate" << 200 << QByteArray("PUT") << "/api/users/9/status"
                                  << QByteArray(R"({"is_active":true})") << "Usuário ativado com sucesso!"
                                  << int(Feedback::Success) << true;
        QTest::newRow("deactivate") << "deactivate" << 200 << QByteArray("PUT") << "/api/users/9/status"
                                    << QByteArray(R"({"is_active":false})") << "Usuário desativado com sucesso!"
                                    << int(Feedback::Success) << true;
        QTest::newRow("activation refused")
            << "activate" << 500 << QByteArray("PUT") << "/api/users/9/status" << QByteArray(R"({"is_active":true})")
            << "Falha ao ativar o usuário: Erro 500: Falha ao atualizar o status do usuário." << int(Feedback::Error)
            << false;
        QTest::newRow("reset refused") << "reset" << 404 << QByteArray("POST") << "/api/users/9/reset-password"
                                       << QByteArray() << "Falha ao redefinir a senha: Erro 404: Usuário não encontrado."
                                       << int(Feedback::Error) << false;
        // Nothing is sent for this row because the assignment was saved by another controller. The
        // list just says so and loads its page again, so the status and the request columns stay
        // empty.
        QTest::newRow("function assigned elsewhere") << "function" << 0 << QByteArray() << QString() << QByteArray()
                                                     << "Função atualizada com sucesso!" << int(Feedback::Success) << true;
    }
    void actions()
    {
        QFETCH(QString, action);
        QFETCH(int, status);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, said);
        QFETCH(int, kind);
        QFETCH(bool, reloads);
        List l;
        QVERIFY(l.open());
        l.serve(31);
        // Page 2 is showing before the action, so a reload that went back to page 1 would be
        // noticed.
        QVERIFY(l.load(2));
        if (!path.isEmpty())
            l.backend.on(method, path,
                         FakeReply::json(status, status == 200 ? QByteArray(R"({"message":"ok"})")
                                                               : QByteArray(R"({"message":"Usuário não encontrado."})")));
        QSignalSpy ended(l.controller.get(), &UserManagementController::roleUpdateEnded);
        const int loads = l.loads();
        UserProfile target = user(u"Bia"_qs, u"bia@v.br"_qs);
        // The helper gives id 3, while the paths in the table are for user 9.
        target.id = 9;
        int change = 0;
        // updateRole() returns a number, and roleUpdateEnded carries the same number, which lets a
        // caller tell its own change from another. The signal comes for a refused change too.
        if (action == u"role")
            change = l.controller->updateRole(9, UserRole::desconhecido);
        else if (action == u"activate" || action == u"deactivate")
            l.controller->setUserActive(9, action == u"activate");
        else if (action == u"reset")
            l.controller->resetPassword(target);
        else
            l.controller->functionAssigned();
        QTRY_COMPARE(l.messages.size(), 1);
        QCOMPARE(l.messages.first(), (Feedback{said, Feedback::Kind(kind)}));
        if (!path.isEmpty()) {
            QCOMPARE(l.backend.requestCount(method, path), 1);
            for (const RecordedRequest &r : l.backend.requests()) {
                // The body is compared byte for byte, so an extra field sent along with the change
                // would fail the row.
                if (r.path == path)
                    QCOMPARE(r.body, body);
            }
        }
        if (action == u"role") {
            QTRY_COMPARE(ended.size(), 1);
            QCOMPARE(ended.first().first().toInt(), change);
        }
        // The reload has to end before the loads are counted and before the last request is read.
        QTRY_VERIFY(l.network.idle() && !l.controller->isLoading());
        QCOMPARE(l.loads(), loads + (reloads ? 1 : 0));
        if (reloads)   // the page shown, not the first
            QCOMPARE(l.backend.lastRequest().query.queryItemValue(u"page"_qs), u"2"_qs);
        QVERIFY(l.passwords.isEmpty());
    }

    // A reset hands the temporary password over once and loads nothing.
    void resetHandsThePasswordOver()
    {
        List l;
        QVERIFY(l.open());
        l.serve(31);
        QVERIFY(l.load(1));
        l.backend.on("POST", u"/api/users/9/reset-password"_qs,
                     FakeReply::json(200, R"({"message":"Senha redefinida com sucesso!","temporary_password":"Qx7-tmp"})"));
        UserProfile target = user(u"Bia Lima"_qs, u"bia@v.br"_qs);
        target.id = 9;
        const int loads = l.loads();
        l.controller->resetPassword(target);
        // The name comes from the profile handed to resetPassword(), since the reply carries only
        // a message and the password.
        QTRY_COMPARE(l.passwords, QStringList{u"Bia Lima: Qx7-tmp"_qs});
        QTRY_VERIFY(l.network.idle());
        QCOMPARE(l.loads(), loads);
        // Success is told through the passwordReset signal alone; the reply's message is not
        // passed on as feedback.
        QVERIFY(l.messages.isEmpty());
        // As no list load followed, the last request is still the reset itself, and it has no
        // body.
        QVERIFY(l.backend.lastRequest().body.isEmpty());
    }

    // ------------------------------------------------ function assignment

    // Departments, then the chosen one's functions; another department
    // clears the chosen function, and a late reply for the department chosen
    // before is dropped. Saving sends only funcao_id, once at a time.
    void assignmentFollowsTheChoices()
    {
        SignedInProfile p;
        QVERIFY(p.start());
        NetworkWatch network;
        p.backend.on("GET", u"/api/departamentos"_qs,
                     FakeReply::json(200, R"([{"id":2,"nome":"Atendimento"},{"id":7,"nome":"Qualidade"}])"));
        // Department 2 has two functions and department 7 has none, so the size of the list tells
        // whose reply was used.
        p.backend.on("GET", u"/api/funcoes"_qs, [](const RecordedRequest &r) {
            return r.query.queryItemValue(u"departamento_id"_qs) == u"2"_qs
                       ? FakeReply::json(200, R"([{"id":3,"nome":"Recepção"},{"id":4,"nome":"Telefonista"}])")
                       : FakeReply::json(200, "[]");
        });
        p.backend.on("PUT", u"/api/users/9/funcao"_qs, FakeReply::json(200, R"({"message":"ok"})"));
        // Declared after the profile and the network watch, the controller is destroyed before
        // them.
        AssignFunctionController c(9);
        QList<Feedback> messages;
        connect(&c, &AssignFunctionController::feedback, &c, [&](const Feedback &f) { messages << f; });
        QSignalSpy saved(&c, &AssignFunctionController::saved);
        QCOMPARE(c.funcoesState(), AssignFunctionController::State::Idle);
        c.start();
        QTRY_COMPARE(c.departamentosState(), AssignFunctionController::State::Loaded);
        QCOMPARE(c.departamentos().size(), 2);
        QCOMPARE(CatalogueEntries::nome(c.departamentos().at(1)), u"Qualidade"_qs);

        // With no function chosen, submit() answers at once with a hint. That no PUT went out is
        // shown at the end, where the count of 1 covers the whole test.
        c.submit();
        QCOMPARE(messages.last(), (Feedback{u"Por favor, selecione uma função."_qs, Feedback::Plain}));

        p.backend.hold("GET", u"/api/funcoes"_qs);
        c.chooseDepartamento(2);
        QCOMPARE(c.funcoesState(), AssignFunctionController::State::Loading);
        c.chooseDepartamento(7);
        QTRY_COMPARE(p.backend.heldCount(), 2);
        // Index 1 is department 7, the latest choice. Its empty list counts as Loaded, so an empty
        // catalogue is not a failure.
        p.backend.release(1);
        QTRY_COMPARE(c.funcoesState(), AssignFunctionController::State::Loaded);
        p.backend.release(0);   // Atendimento's functions, too late
        QTRY_VERIFY(network.idle());
        // Had the late reply been taken, the two functions of department 2 would be listed under
        // department 7.
        QVERIFY(c.funcoes().isEmpty());
        QCOMPARE(c.chosenDepartamento(), std::optional<int>(7));

        p.backend.hold("GET", u"/api/funcoes"_qs, false);
        c.chooseDepartamento(2);
        QTRY_COMPARE(c.funcoes().size(), 2);
        c.chooseFuncao(4);
        c.chooseDepartamento(7);
        // The choice is cleared in the same call, before the new department's reply. Otherwise
        // function 4 could be saved under a department it does not belong to.
        QCOMPARE(c.chosenFuncao(), std::nullopt);
        c.chooseDepartamento(2);
        QTRY_COMPARE(c.funcoesState(), AssignFunctionController::State::Loaded);
        c.chooseFuncao(4);

        p.backend.hold("PUT", u"/api/users/9/funcao"_qs);
        c.submit();
        // The first save is still held, so this second call must do nothing: one request is held,
        // and one is counted in the end.
        c.submit();
        QVERIFY(c.isSaving());
        QTRY_COMPARE(p.backend.heldCount(), 1);
        p.backend.release(0);
        QTRY_COMPARE(saved.size(), 1);
        QVERIFY(!c.isSaving());
        QCOMPARE(p.backend.requestCount("PUT", u"/api/users/9/funcao"_qs), 1);
        QCOMPARE(p.backend.lastRequest().body, QByteArray(R"({"funcao_id":4})"));
        // The hint from the first submit() is still the only message. A finished save is announced
        // by the saved signal and not by feedback.
        QCOMPARE(messages.size(), 1);
    }

    // What the failures leave: the departments' error text in place of the
    // list, a failed functions load read as none, a refused save said in
    // the plain colour.
    void assignmentFailures()
    {
        SignedInProfile p;
        QVERIFY(p.start());
        p.backend.on("GET", u"/api/departamentos"_qs, FakeReply::json(500, R"({"message":"x"})"));
        p.backend.on("GET", u"/api/funcoes"_qs, FakeReply::json(500, R"({"message":"x"})"));
        p.backend.on("PUT", u"/api/users/9/funcao"_qs, FakeReply::json(404, R"({"message":"Função não encontrada."})"));
        AssignFunctionController c(9);
        QList<Feedback> messages;
        connect(&c, &AssignFunctionController::feedback, &c, [&](const Feedback &f) { messages << f; });
        c.start();
        QTRY_COMPARE(c.departamentosState(), AssignFunctionController::State::Failed);
        QCOMPARE(c.error(), u"Erro 500: Falha ao carregar departamentos."_qs);
        // Choosing a department works even though the departments failed to load; its own load
        // then fails as well, with a state of its own.
        c.chooseDepartamento(2);
        QTRY_COMPARE(c.funcoesState(), AssignFunctionController::State::Failed);
        c.submit();
        QCOMPARE(messages.last().text, u"Por favor, selecione uma função."_qs);
        c.chooseFuncao(3);   // as if it had been offered
        c.submit();
        // Two messages, the hint and the refused save, mean that neither of the failed loads sent
        // feedback of its own.
        QTRY_COMPARE(messages.size(), 2);
        QCOMPARE(messages.last(),
                 (Feedback{u"Erro ao atribuir função: Erro 404: Falha ao atualizar a função do usuário."_qs,
                           Feedback::Plain}));
        // The flag must be cleared after a refusal as well, or the guard against double saves
        // would block another try.
        QVERIFY(!c.isSaving());
    }
};

// Supplies main() with an application object, which the waits above need for their event loop.
QTEST_MAIN(UserManagementControllerTest)
#include "test_user_management_controller.moc"
