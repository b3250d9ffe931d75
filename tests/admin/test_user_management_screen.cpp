// The administrators' user list as a person sees it: the cards, the menu's
// four actions with their dialogs (role, job function, activation, password
// reset), the search field through loads, and a failed first load; against
// the fake backend.

#include "support/signed_in.h"

#include "widgets/admin/assign_function_dialog.h"
#include "widgets/admin/user_management_screen.h"
#include "widgets/common/loading_button.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QMutex>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Clicks and types through the real user list in a signed-in window and compares what is shown
// with what the fake backend received. Fixture opens the window and finds cards, menus and request
// bodies; the tests then reach the dialogs by their object names. Replies have to be registered
// before the screen opens, because its first load follows at once. Menus, dialogs and reloads
// appear through the event loop, so the tests wait for a visible result before they read on, and
// hold replies back to look at states in between.
const QString kUsers = QStringLiteral("/api/users");

// The name must be UTF-8, as the JSON library writes it out as it is. The role is colaborador
// unless a test overwrites the field.
Json userJson(int id, const char *nome, bool active = true)
{
    return Json{{"id", id},
                {"nome", nome},
                {"email", QStringLiteral("u%1@varena.com.br").arg(id).toStdString()},
                {"cargo", "colaborador"},
                {"is_active", active}};
}

// The total is given apart from the users, so a page of 15 can claim 31 in all and bring the page
// buttons into play.
QByteArray pageOf(const QList<Json> &users, int total)
{
    Json list = Json::array();
    for (const Json &u : users)
        list.push_back(u);
    return QByteArray::fromStdString(Json{{"users", list}, {"total_count", total}}.dump());
}

// The log captured while a test watches it.
QMutex logMutex;
// Shared by the message handler and the test that reads it; both take logMutex first.
QStringList logLines;
// Qt may call a message handler from whichever thread logs, hence the lock around the list.
void captureLog(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    // The stand-in backend's own server log is not the application's.
    if (context.category && QByteArray(context.category).startsWith("qt.httpserver"))
        return;
    const QMutexLocker lock(&logMutex);
    logLines << message;
}

// Bundles the window, the backend and the screen. `screen` stays null until open() has built it,
// and card(), openMenu() and pick() use it unchecked, so start() or open() has to succeed first.
struct Fixture {
    SignedInWindow w;
    FakeBackend &backend = w.backend;
    UserManagementScreen *screen = nullptr;

    // An administrator with the list open on these users (one page).
    bool start(const QList<Json> &users)
    {
        // This reply is the same for whatever page or search is asked. Tests that need paging
        // register a handler of their own and call open() directly.
        backend.on("GET", kUsers, FakeReply::json(200, pageOf(users, int(users.size()))));
        return open();
    }
    bool open(QSize size = QSize(1000, 900))
    {
        // The profile has the role admin. The window starts first, since the screen is built
        // inside it and then pushed onto its navigator.
        if (!w.start(SignedIn::profile(QStringLiteral("admin")), size))
            return false;
        screen = w.build<UserManagementScreen>(Routes::userManagement);
        if (!screen)
            return false;
        w.app->navigator()->push(screen);
        // Clicks and focus need a window that is really on screen, so a window that never gets
        // exposed counts as a failed start.
        return QTest::qWaitForWindowExposed(w.app.get());
    }
    int loads() const { return w.requestsTo("GET", kUsers); }

    // Finds a card by the user id kept in its property, not by its position. Null means that it is
    // not there (yet), which is why the tests wrap the first call in a waiting check.
    QWidget *card(int id) const
    {
        for (QWidget *card : screen->userCards()) {
            if (card->property("userId").toInt() == id)
                return card;
        }
        return nullptr;
    }
    // A missing label and an empty one both give an empty text. Where the difference matters, the
    // caller has to count the labels.
    static QString text(QWidget *card, const QString &name)
    {
        auto *label = card->findChild<QLabel *>(name);
        return label ? label->text() : QString();
    }
    // The user menu on screen (a closed one may linger until it is deleted).
    QMenu *openMenu() const
    {
        for (QMenu *menu : screen->findChildren<QMenu *>(QStringLiteral("userMenu"))) {
            if (menu->isVisible())
                return menu;
        }
        return nullptr;
    }
    // Opens the card's menu and picks the entry with that text; false when
    // the menu has no such entry.
    bool pick(int id, const QString &entry) const
    {
        QWidget *c = card(id);
        if (!c)
            return false;
        // The button is clicked as a person would, and the wait then covers the time until the
        // menu shows.
        QTest::mouseClick(c->findChild<QToolButton *>(QStringLiteral("userMenuButton")), Qt::LeftButton);
        QMenu *menu = nullptr;
        if (!QTest::qWaitFor([&] { return (menu = openMenu()) != nullptr; }, TestWait::boundMs))
            return false;
        for (QAction *action : menu->actions()) {
            if (action->text() == entry) {
                // The menu closes before the action runs, because an open popup holds the input
                // that the action's dialog needs. The action is triggered directly, and the dialog
                // may appear later, so callers wait for it.
                menu->close();
                action->trigger();
                return true;
            }
        }
        // Closed here too, so that a wrong entry name doesn't leave a popup in the way of the next
        // step.
        menu->close();
        return false;
    }
    // Collects the bodies in the order they were recorded. Comparing the result with a list of one
    // item checks the number of requests and their content in one go.
    QList<QByteArray> bodiesTo(const QByteArray &method, const QString &path) const
    {
        QList<QByteArray> out;
        for (const RecordedRequest &r : backend.requests()) {
            if (r.method == method && r.path == path)
                out << r.body;
        }
        return out;
    }
};

} // namespace

// The tests share no window: a Fixture is built inside each slot, so loads, messages and replies
// start afresh.
class UserManagementScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What a card shows and what its menu offers.
    void cards_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("roleLine");
        QTest::addColumn<QString>("functionLine");   // empty: no such line
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("toggleEntry");
        // The initial stays in lower case as the name has it, and an active user is offered the
        // deactivating entry.
        QTest::newRow("active, with function and department")
            << QByteArray(R"({"id":4,"nome":"lúcia Prado","email":"lucia@v.br","cargo":"gerente","funcao_nome":"Recepção","departamento_nome":"Atendimento","is_active":true})")
            << "l" << "Gerente - lucia@v.br" << "Recepção (Atendimento)" << "Ativo" << "Desativar Usuário";
        QTest::newRow("inactive, no function, empty name")
            << QByteArray(R"({"id":4,"nome":"","email":"sem@v.br","cargo":"colaborador","is_active":false})") << "?"
            << "Colaborador - sem@v.br" << "" << "Inativo" << "Ativar Usuário";
        // The record has no "is_active", and the card still says "Ativo": a missing flag counts as
        // active.
        QTest::newRow("function without department")
            << QByteArray(R"({"id":4,"nome":"Rui","email":"rui@v.br","cargo":"coordenador","funcao_nome":"Faturamento"})")
            << "R" << "Coordenador - rui@v.br" << "Faturamento" << "Ativo" << "Desativar Usuário";
    }
    void cards()
    {
        QFETCH(QByteArray, user);
        QFETCH(QString, initial);
        QFETCH(QString, roleLine);
        QFETCH(QString, functionLine);
        QFETCH(QString, chip);
        QFETCH(QString, toggleEntry);
        Fixture f;
        QVERIFY(f.start({Json::parse(user.toStdString())}));
        QTRY_VERIFY(f.card(4));
        QWidget *card = f.card(4);
        QCOMPARE(Fixture::text(card, u"userInitial"_qs), initial);
        QCOMPARE(Fixture::text(card, u"userRoleLine"_qs), roleLine);
        QCOMPARE(Fixture::text(card, u"userFunctionLine"_qs), functionLine);
        // The count tells a line that is absent from one that is there but empty, which the text
        // alone could not.
        QCOMPARE(card->findChildren<QLabel *>(u"userFunctionLine"_qs).size(), functionLine.isEmpty() ? 0 : 1);
        QCOMPARE(Fixture::text(card, u"statusChip"_qs), chip);
        // The page count is rounded up, so one user makes one page.
        QCOMPARE(f.screen->pageLabel()->text(), u"Página 1 de 1"_qs);

        QTest::mouseClick(card->findChild<QToolButton *>(u"userMenuButton"_qs), Qt::LeftButton);
        QMenu *menu = nullptr;
        // The assignment sits inside the waiting check, so the menu is looked up afresh on each
        // try until it exists and is visible.
        QTRY_VERIFY((menu = f.screen->findChild<QMenu *>(u"userMenu"_qs)) && menu->isVisible());
        QStringList entries;
        for (QAction *action : menu->actions())
            entries << action->text();
        // The whole list is compared, so the order of the entries counts as well as their number.
        QCOMPARE(entries, (QStringList{u"Editar Cargo"_qs, u"Atribuir Função"_qs, toggleEntry, u"Redefinir Senha"_qs}));
        menu->close();
    }

    // Activating an inactive user asks with the verb "ativar" and sends
    // {"is_active": true}; a confirmation closed by a press outside or by
    // Escape sends nothing.
    void activationAsksFirst()
    {
        Fixture f;
        f.backend.on("PUT", u"/api/users/5/status"_qs, FakeReply::json(200, R"({"message":"ok"})"));
        QVERIFY(f.start({userJson(5, "Bruno Lima", false)}));
        QTRY_VERIFY(f.card(5));

        QVERIFY(f.pick(5, u"Ativar Usuário"_qs));
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = f.w.dialog(u"statusDialog"_qs)));
        QVERIFY(dialog->findChildren<QLabel *>().size() >= 2);
        // The cast is unchecked: the dialog of this name has to be an AppAlertDialog.
        QCOMPARE(static_cast<AppAlertDialog *>(dialog)->title(), u"Confirmar Ação"_qs);
        bool asked = false;
        // The question's label is not looked up by name, so all labels are searched for the exact
        // sentence, with the verb and the user's name in it.
        for (QLabel *label : dialog->findChildren<QLabel *>())
            asked = asked || label->text() == u"Tem certeza que deseja ativar o usuário Bruno Lima?"_qs;
        QVERIFY(asked);
        // The barrier belongs to the main window and not to the dialog, so it is looked up there.
        QTest::mouseClick(f.w.app->findChild<QWidget *>(u"dialogBarrier"_qs), Qt::LeftButton);
        QTRY_VERIFY(!f.w.dialog(u"statusDialog"_qs));

        QVERIFY(f.pick(5, u"Redefinir Senha"_qs));
        QTRY_VERIFY((dialog = f.w.dialog(u"resetPasswordDialog"_qs)));
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!f.w.dialog(u"resetPasswordDialog"_qs));
        // The pause keeps the event loop running, so a request sent by mistake would have the time
        // to arrive and be seen by the two checks below.
        QTest::qWait(100);   // nothing to wait for: nothing is sent
        QVERIFY(f.bodiesTo("PUT", u"/api/users/5/status"_qs).isEmpty());
        QVERIFY(f.bodiesTo("POST", u"/api/users/5/reset-password"_qs).isEmpty());

        // After the two dismissals the same entry is picked again and confirmed this time. The
        // dismissed dialog must not have changed the user's state or blocked a second one.
        const int loads = f.loads();
        QVERIFY(f.pick(5, u"Ativar Usuário"_qs));
        QTRY_VERIFY((dialog = f.w.dialog(u"statusDialog"_qs)));
        auto *confirm = dialog->findChild<QPushButton *>(u"confirm"_qs);
        QCOMPARE(confirm->text(), u"ATIVAR"_qs);
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_COMPARE(f.w.snackText(), u"Usuário ativado com sucesso!"_qs);
        QCOMPARE(f.w.snack()->kind(), SnackBar::Kind::Success);
        // The list holds the bodies of the whole test, so a single item also covers the dialog
        // dismissed earlier.
        QCOMPARE(f.bodiesTo("PUT", u"/api/users/5/status"_qs), QList<QByteArray>{R"({"is_active":true})"});
        QTRY_COMPARE(f.loads(), loads + 1);
    }

    // The role dialog offers the six roles from the user's own; "Salvar"
    // sends the choice and the dialog closes once the request ended.
    void roleDialogClosesWhenTheChangeEnded()
    {
        Fixture f;
        f.backend.on("PUT", u"/api/users/6/role"_qs, FakeReply::json(200, R"({"message":"ok"})"));
        Json ana = userJson(6, "Ana Reis");
        // Differs from the default on purpose, so the preselected role must come from the user.
        ana["cargo"] = "gerente";
        QVERIFY(f.start({ana}));
        QTRY_VERIFY(f.card(6));
        QVERIFY(f.pick(6, u"Editar Cargo"_qs));
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = f.w.dialog(u"editRoleDialog"_qs)));
        QCOMPARE(static_cast<AppAlertDialog *>(dialog)->title(), u"Alterar Cargo de Ana Reis"_qs);
        auto *roles = dialog->findChild<QComboBox *>(u"roleField"_qs);
        QStringList offered;
        for (int i = 0; i < roles->count(); ++i)
            offered << roles->itemText(i);
        QCOMPARE(offered, (QStringList{u"Admin"_qs, u"Gerente"_qs, u"Coordenador"_qs, u"Master"_qs, u"Colaborador"_qs,
                                       u"Desconhecido"_qs}));
        QCOMPARE(roles->currentText(), u"Gerente"_qs);
        // Index 5 is "Desconhecido", the last of the six roles offered, and it must be sent like
        // the others.
        roles->setCurrentIndex(5);

        // With the reply held, the moment between the click and the answer can be looked at: the
        // request is out and the dialog must still be open.
        f.backend.hold("PUT", u"/api/users/6/role"_qs);
        const int loads = f.loads();
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"save"_qs), Qt::LeftButton);
        QTRY_COMPARE(f.backend.heldCount(), 1);
        QVERIFY(f.w.dialog(u"editRoleDialog"_qs));
        f.backend.release();
        QTRY_VERIFY(!f.w.dialog(u"editRoleDialog"_qs));
        // The role goes out by its lower-case name, not by the label shown in the field.
        QCOMPARE(f.bodiesTo("PUT", u"/api/users/6/role"_qs), QList<QByteArray>{R"({"cargo":"desconhecido"})"});
        QTRY_COMPARE(f.w.snackText(), u"Cargo atualizado com sucesso!"_qs);
        QTRY_COMPARE(f.loads(), loads + 1);
    }

    // The function dialog: a department without functions, then "Salvar",
    // asks for a function; a quick double "Salvar" sends one PUT holding only
    // funcao_id; the dialog has closed before the list says so and reloads.
    void assigningAFunction()
    {
        Fixture f;
        f.backend.on("GET", u"/api/departamentos"_qs,
                     FakeReply::json(200, R"([{"id":2,"nome":"Atendimento"},{"id":7,"nome":"Qualidade"}])"));
        // The empty list for other departments lets the first half of the test run with nothing to
        // choose from.
        f.backend.on("GET", u"/api/funcoes"_qs, [](const RecordedRequest &r) {
            return r.query.queryItemValue(u"departamento_id"_qs) == u"2"_qs
                       ? FakeReply::json(200, R"([{"id":3,"nome":"Recepção"},{"id":4,"nome":"Telefonista"}])")
                       : FakeReply::json(200, "[]");
        });
        f.backend.on("PUT", u"/api/users/8/funcao"_qs, FakeReply::json(200, R"({"message":"ok"})"));
        QVERIFY(f.start({userJson(8, "Caio Nunes")}));
        QTRY_VERIFY(f.card(8));
        QVERIFY(f.pick(8, u"Atribuir Função"_qs));
        AssignFunctionDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = f.w.dialog<AssignFunctionDialog>(u"assignFunctionDialog"_qs)));
        QCOMPARE(dialog->title(), u"Atribuir Função para Caio Nunes"_qs);
        QCOMPARE(dialog->funcoesText(), u"Selecione um departamento para ver as funções."_qs);
        QTRY_VERIFY(!dialog->departamentosLoading());
        QCOMPARE(dialog->departamentoField()->count(), 2);
        // No department is preselected, so the functions wait for a real choice and the hint is
        // shown.
        QCOMPARE(dialog->departamentoField()->currentIndex(), -1);

        dialog->departamentoField()->setCurrentIndex(1);
        // setCurrentIndex() does not emit activated(), the signal a combo box sends for a person's
        // choice, so it is sent by hand. Index 1 is "Qualidade", id 7, which has no functions.
        Q_EMIT dialog->departamentoField()->activated(1);
        QTRY_VERIFY(!dialog->funcoesLoading());
        // An empty list shows the same hint as no choice at all.
        QCOMPARE(dialog->funcoesText(), u"Selecione um departamento para ver as funções."_qs);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        // The message appears on the dialog itself and not on the window behind it. There is none
        // at first, so a null bar reads as an empty text while the check waits.
        QTRY_COMPARE(SnackBar::current(dialog) ? SnackBar::current(dialog)->text() : QString(),
                     u"Por favor, selecione uma função."_qs);
        QCOMPARE(SnackBar::current(dialog)->kind(), SnackBar::Kind::Default);

        // Index 0 is "Atendimento", id 2, whose two functions fill the second field.
        dialog->departamentoField()->setCurrentIndex(0);
        Q_EMIT dialog->departamentoField()->activated(0);
        QTRY_COMPARE(dialog->funcaoField()->count(), 2);
        QVERIFY(dialog->funcaoField()->isVisibleTo(dialog));
        // Index 0 is "Recepção" with id 3. The body expected at the end holds this id and not the
        // index.
        dialog->funcaoField()->setCurrentIndex(0);
        Q_EMIT dialog->funcaoField()->activated(0);

        // The list's message must come after the dialog has gone.
        bool shownBeforeClosing = false;
        // finished() is emitted as the dialog closes, so the lambda records whether the list's
        // message was already up at that moment. The check follows once the dialog has gone.
        QObject::connect(dialog, &QDialog::finished, dialog, [&] {
            shownBeforeClosing = f.w.snackText() == u"Função atualizada com sucesso!"_qs;
        });
        // Holding the reply keeps the first save running while the second click lands. The busy
        // button must swallow that click, so one request is held and one body is recorded.
        f.backend.hold("PUT", u"/api/users/8/funcao"_qs);
        const int loads = f.loads();
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QVERIFY(dialog->saveButton()->isBusy());
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(f.backend.heldCount(), 1);
        f.backend.release();
        QTRY_VERIFY(!f.w.dialog(u"assignFunctionDialog"_qs));
        QVERIFY(!shownBeforeClosing);
        QTRY_COMPARE(f.w.snackText(), u"Função atualizada com sucesso!"_qs);
        QCOMPARE(f.w.snack()->kind(), SnackBar::Kind::Success);
        QCOMPARE(f.bodiesTo("PUT", u"/api/users/8/funcao"_qs), QList<QByteArray>{R"({"funcao_id":3})"});
        QTRY_COMPARE(f.loads(), loads + 1);
    }

    // A failed departments load says so instead of a ring that never stops.
    void failedDepartmentsLoad()
    {
        Fixture f;
        f.backend.on("GET", u"/api/departamentos"_qs, FakeReply::json(503, R"({"message":"x"})"));
        QVERIFY(f.start({userJson(8, "Caio Nunes")}));
        QTRY_VERIFY(f.card(8));
        QVERIFY(f.pick(8, u"Atribuir Função"_qs));
        AssignFunctionDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = f.w.dialog<AssignFunctionDialog>(u"assignFunctionDialog"_qs)));
        // The text joins the dialog's own introduction with the status and the wording for this
        // load; the "x" the backend sent does not appear.
        QTRY_COMPARE(dialog->departamentosText(),
                     u"Erro ao carregar departamentos: Erro 503: Falha ao carregar departamentos."_qs);
        QVERIFY(!dialog->departamentosLoading());
        // The dialog can still be left by its button after the failure.
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!f.w.dialog(u"assignFunctionDialog"_qs));
    }

    // The reset shows the reply's temporary password as selectable text,
    // reloads nothing, and the password never reaches the debug log.
    void resetShowsThePasswordOnce()
    {
        const QString password = QStringLiteral("Tmp-Rz8kQ2wX");
        // The application's own categories: the toolkit's accessibility log
        // names every label it sees, which is no leak of the application's.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\nvarena.*.debug=true"));
        // If the category were off, the search for the password would pass without having looked
        // at anything.
        QVERIFY(QLoggingCategory("varena.http").isDebugEnabled());
        logLines.clear();
        // The former handler is kept so that it can be put back. The inner block ends first, so
        // what the window and the backend log while they are torn down is captured as well.
        const QtMessageHandler previous = qInstallMessageHandler(captureLog);
        {
            Fixture f;
            f.backend.on("POST", u"/api/users/5/reset-password"_qs,
                         FakeReply::json(200, QByteArray::fromStdString(
                                                  Json{{"message", "Senha redefinida com sucesso!"},
                                                       {"temporary_password", password.toStdString()}}
                                                      .dump())));
            QVERIFY(f.start({userJson(5, "Bruno Lima")}));
            QTRY_VERIFY(f.card(5));
            const int loads = f.loads();
            QVERIFY(f.pick(5, u"Redefinir Senha"_qs));
            QDialog *dialog = nullptr;
            QTRY_VERIFY((dialog = f.w.dialog(u"resetPasswordDialog"_qs)));
            auto *confirm = dialog->findChild<QPushButton *>(u"confirm"_qs);
            QCOMPARE(confirm->text(), u"REDEFINIR"_qs);
            QTest::mouseClick(confirm, Qt::LeftButton);
            // The first dialog asked for confirmation; the password comes in a second one, opened
            // after the reply.
            QTRY_VERIFY((dialog = f.w.dialog(u"newPasswordDialog"_qs)));
            QCOMPARE(static_cast<AppAlertDialog *>(dialog)->title(), u"Senha Redefinida para Bruno Lima"_qs);
            auto *shown = dialog->findChild<QLabel *>(u"temporaryPassword"_qs);
            QCOMPARE(shown->text(), password);
            QVERIFY(shown->textInteractionFlags() & Qt::TextSelectableByMouse);
            // The keyboard may select it too: a stop (TextKeys), to copy from.
            QVERIFY(shown->textInteractionFlags() & Qt::TextSelectableByKeyboard);
            QTest::mouseClick(dialog->findChild<QPushButton *>(u"close"_qs), Qt::LeftButton);
            QTRY_VERIFY(!f.w.dialog(u"newPasswordDialog"_qs));
            // The network has to be quiet before the loads are counted, so a reload set off by the
            // reset could not slip past.
            QTRY_VERIFY(f.w.network.idle());
            QCOMPARE(f.loads(), loads);
            QCOMPARE(f.w.requestsTo("POST", u"/api/users/5/reset-password"_qs), 1);
        }
        qInstallMessageHandler(previous);
        // setFilterRules() replaces the earlier set as a whole, so the tests after this one run
        // with debug output off.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
        const QMutexLocker lock(&logMutex);
        QVERIFY(!logLines.isEmpty());   // the log was on and heard
        // The const view keeps the loop from detaching, and so copying, the shared list.
        for (const QString &line : std::as_const(logLines))
            QVERIFY2(!line.contains(password), qPrintable(line));
    }

    // Typing asks for page 1 of the search once the typing is quiet (the
    // cursor alone asks nothing); the field stays shown and focused while
    // the page loads, and also when the search finds nobody.
    void searchKeepsTheField()
    {
        Fixture f;
        QVERIFY(f.start({userJson(1, "Ana Reis"), userJson(2, "Bruno Lima"), userJson(3, "Joana Antunes")}));
        QTRY_COMPARE(f.screen->userCards().size(), 3);
        const int loads = f.loads();
        // A field can only have the focus in an active window, and the focus checks below depend
        // on it.
        f.w.app->activateWindow();
        f.screen->searchField()->setFocus();
        QTRY_VERIFY(f.screen->searchField()->hasFocus());
        // Held from here on, so the state during the load can be examined before the answer comes.
        f.backend.hold("GET", kUsers);
        QTest::keyClicks(f.screen->searchField(), u"ANA"_qs);
        // Moving the cursor changes no text, so it must not count as typing. It also leaves the
        // cursor at the start for the next part.
        QTest::keyClick(f.screen->searchField(), Qt::Key_Home);
        QCOMPARE(f.loads(), loads);   // not while typing
        QCOMPARE(f.screen->userCards().size(), 3);
        // Three letters and a cursor key lead to one request. It carries the text in the case
        // typed, since ignoring case is left to the matching.
        QTRY_COMPARE(f.backend.heldCount(), 1);
        QCOMPARE(f.backend.lastRequest().query.toString(), u"page=1&limit=15&search=ANA"_qs);
        QVERIFY(f.screen->isShowingRing());
        QVERIFY(f.screen->searchField()->isVisible());
        QVERIFY(f.screen->searchField()->hasFocus());
        // The page buttons are hidden during the load, so later tests wait until they are back
        // before they click.
        QVERIFY(!f.screen->nextButton()->isVisible());

        // Moves the cursor back behind the text, otherwise " r" would be typed in front of "ANA".
        QTest::keyClick(f.screen->searchField(), Qt::Key_End);
        QTest::keyClicks(f.screen->searchField(), u" r"_qs);
        QCOMPARE(f.screen->searchField()->text(), u"ANA r"_qs);
        // Holding is switched off before the release, so the next search is answered without a
        // further step.
        f.backend.hold("GET", kUsers, false);
        f.backend.release();
        QTRY_VERIFY(f.loads() == loads + 2 && f.w.network.idle() && !f.screen->isShowingRing());
        // The blank inside the search is kept and travels as a plus sign; only blanks around the
        // text are trimmed.
        QCOMPARE(f.backend.lastRequest().query.toString(), u"page=1&limit=15&search=ANA+r"_qs);
        QVERIFY(f.screen->searchField()->hasFocus());
        // This backend sends everybody: only the users the search names show.
        QCOMPARE(f.screen->userCards().size(), 1);
        QVERIFY(f.card(1));

        // Replaces the fixed reply with an empty page, so the field now reads "ANA rzzz" and
        // nobody is found.
        f.backend.on("GET", kUsers, FakeReply::json(200, pageOf({}, 0)));
        QTest::keyClicks(f.screen->searchField(), u"zzz"_qs);
        QTRY_VERIFY(f.loads() == loads + 3 && f.w.network.idle() && !f.screen->isShowingRing());
        QVERIFY(f.screen->isShowingEmptyText());
        QVERIFY(f.screen->searchField()->isVisible());
        QVERIFY(!f.screen->nextButton()->isVisible());
    }

    // A failed first load leaves the text alone and says why; the refresh
    // button asks for page 1 again. The page buttons move between pages.
    void failedLoadAndPaging()
    {
        Fixture f;
        // The handler captures this by reference, so setting it to 200 later is enough to make the
        // same backend answer properly.
        int status = 500;
        f.backend.on("GET", kUsers, [&status](const RecordedRequest &r) {
            if (status != 200)
                return FakeReply::json(status, R"({"message":"x"})");
            const int number = r.query.queryItemValue(u"page"_qs).toInt();
            QList<Json> users;
            // Page 3 runs from 31 to the smaller of 31 and 45, which is one user; pages 1 and 2
            // have 15 each.
            for (int i = (number - 1) * 15 + 1; i <= std::min(31, number * 15); ++i)
                users << userJson(i, "Usuário");
            return FakeReply::json(200, pageOf(users, 31));
        });
        QVERIFY(f.open());
        QTRY_VERIFY(f.screen->isShowingEmptyText());
        // After a failed first load the search field is hidden, unlike after a search that found
        // nobody, where it must stay.
        QVERIFY(!f.screen->searchField()->isVisible());
        QTRY_VERIFY(f.w.snackText().startsWith(u"Erro ao carregar usuários: "_qs));
        QCOMPARE(f.w.snack()->kind(), SnackBar::Kind::Error);

        status = 200;
        QTest::mouseClick(f.screen->refreshButton(), Qt::LeftButton);
        QTRY_COMPARE(f.screen->userCards().size(), 15);
        QCOMPARE(f.backend.lastRequest().query.queryItemValue(u"page"_qs), u"1"_qs);
        // On page 1 the back button is shown but disabled.
        QVERIFY(!f.screen->previousButton()->isEnabled());
        QTest::mouseClick(f.screen->nextButton(), Qt::LeftButton);
        QTRY_COMPARE(f.screen->pageLabel()->text(), u"Página 2 de 3"_qs);
        // The label may change before the button is back from the load, and a click on a hidden
        // button would be lost.
        QTRY_VERIFY(f.screen->nextButton()->isVisible());
        QTest::mouseClick(f.screen->nextButton(), Qt::LeftButton);
        QTRY_COMPARE(f.screen->pageLabel()->text(), u"Página 3 de 3"_qs);
        QTRY_COMPARE(f.screen->userCards().size(), 1);
        QVERIFY(!f.screen->nextButton()->isEnabled());
        QVERIFY(f.screen->previousButton()->isEnabled());
    }

    // A red message after a failed page stands above "Anterior" and
    // "Próxima", which stay free to press, in a wide and a narrow window.
    void messagesLeaveThePageButtonsFree_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1600") << QSize(1600, 900);
        QTest::newRow("800") << QSize(800, 600);
    }
    void messagesLeaveThePageButtonsFree()
    {
        QFETCH(QSize, size);
        Fixture f;
        // Page 1 loads and page 2 fails, so the message appears while a page with its buttons is
        // still showing.
        f.backend.on("GET", kUsers, [](const RecordedRequest &r) {
            const int number = r.query.queryItemValue(u"page"_qs).toInt();
            if (number == 2)
                return FakeReply::json(500, R"({"message":"x"})");
            QList<Json> users;
            for (int i = 1; i <= 15; ++i)
                users << userJson(i, "Usuário");
            return FakeReply::json(200, pageOf(users, 31));
        });
        // The size goes in before the window is shown, so the screen is laid out for it from the
        // start.
        QVERIFY(f.open(size));
        QTRY_COMPARE(f.screen->userCards().size(), 15);
        QTest::mouseClick(f.screen->nextButton(), Qt::LeftButton);
        QTRY_VERIFY(f.w.snackText().startsWith(u"Erro ao carregar usuários: "_qs));
        QTRY_VERIFY(f.screen->nextButton()->isVisible());
        SnackBar *bar = f.w.snack();
        // The buttons lie deeper in the widget tree, so their rectangles are moved into the
        // window's coordinates, the ones the bar's geometry is compared in.
        const auto inWindow = [&](QWidget *w) { return QRect(w->mapTo(f.w.app.get(), QPoint(0, 0)), w->size()); };
        // This check waits because the bar and the layout may still be settling; once it holds,
        // the rest is read directly.
        QTRY_VERIFY(!bar->geometry().intersects(inWindow(f.screen->nextButton())));
        QVERIFY(!bar->geometry().intersects(inWindow(f.screen->previousButton())));
        // Not overlapping would also be true of a bar beside or below the buttons, so this asks
        // for its lower edge to be above them.
        QVERIFY(bar->geometry().bottom() < inWindow(f.screen->nextButton()).top());
        // The bar must also lie fully inside the window, which matters most at the smaller size.
        QVERIFY(f.w.app->rect().contains(bar->geometry()));
    }
};

// Written out by hand instead of using QTEST_MAIN so that the environment can be changed before
// the application object exists.
int main(int argc, char **argv)
{
    // The environment's rules would outrank the ones the password test sets.
    qunsetenv("QT_LOGGING_RULES");
    QApplication app(argc, argv);
    // Fixes the resolution used for fonts, so text sizes, and with them the positions compared
    // above, do not follow the screen of the machine.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    UserManagementScreenTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_user_management_screen.moc"
