// The portal password manager as a person sees it: the two sections, the
// masked passwords and their copies, the buttons each user gets, the add
// dialog and the deletion, a long word that widens no card; the plan
// details' login dialogs and their messages above the details.

#include "support/fake_url_opener.h"
#include "support/signed_in.h"

#include "controllers/plans/convenio_password_manager_controller.h"
#include "controllers/plans/portal_login_form_controller.h"
#include "platform/url_opener.h"
#include "widgets/plans/convenio_password_dialogs.h"
#include "widgets/plans/convenio_password_manager_screen.h"
#include "widgets/common/choice_field.h"
#include "widgets/common/dialog_runner.h"
#include "widgets/common/loading_button.h"
#include "widgets/theme/plain_label.h"
#include "widgets/common/section_state.h"
#include "widgets/plans/switch_button.h"
#include "widgets/common/text_field.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

const QString kMine = QStringLiteral("/api/convenio-passwords");

// A public login with code and link (HTTP date), another user's private
// one, the user's own private one without code or link.
QByteArray threeLogins()
{
    return R"([{"id":1,"convenio_id":"unimed-litoral","convenio_name":"Unimed Litoral","login":"recepcao",)"
           R"("password":"Litoral#25","description":"Acesso da recepção","user_id":null,)"
           R"("link":"https://autorizador.example/prestador","operator_code":"0348",)"
           R"("created_at":"Mon, 10 Feb 2025 09:15:00 GMT"},)"
           R"({"id":2,"convenio_id":"vida-mais","convenio_name":"Vida Mais","login":"outra","password":"x",)"
           R"("user_id":3,"created_at":"2025-03-20T10:00:00"},)"
           R"({"id":3,"convenio_id":"vida-mais","convenio_name":"Vida Mais","login":"ana","password":"Minha$enha",)"
           R"("user_id":7,"operator_code":"","created_at":"2025-03-21T08:05:00"}])";
}

struct Manager : SignedInWindow {
    QPointer<ConvenioPasswordManagerScreen> screen;

    bool open(const QString &role, const QByteArray &list = threeLogins(), int status = 200,
              QSize size = QSize(1000, 900))
    {
        backend.on("GET", kMine, FakeReply::json(status, list));
        backend.on("GET", u"/api/convenios"_qs,
                   FakeReply::json(200, R"([{"id":"unimed-litoral","name":"Unimed Litoral"},)"
                                        R"({"id":"vida-mais","name":"Vida Mais"}])"));
        if (!start(SignedIn::profile(role), size))
            return false;
        screen = build<ConvenioPasswordManagerScreen>(Routes::convenioPasswords);
        if (!screen)
            return false;
        app->navigator()->push(screen);
        return QTest::qWaitFor([&] { return requestsTo("GET", kMine) == 1 && network.idle(); }, TestWait::boundMs);
    }
    // The cards drawn now (a redraw leaves the former ones hidden until deleted).
    QList<QWidget *> cards() const
    {
        QList<QWidget *> shown;
        for (QWidget *c : screen->findChildren<QWidget *>(u"passwordCard"_qs))
            if (c->isVisibleTo(screen))
                shown.append(c);
        return shown;
    }
    QWidget *card(int id) const
    {
        for (QWidget *c : cards())
            if (c->property("loginId").toInt() == id)
                return c;
        return nullptr;
    }
    // What the row shows; empty while the card is not drawn.
    QString shown(int id, const QString &label) const
    {
        CopyableInfoRow *r = row(id, label);
        return r ? r->valueLabel()->text() : QString();
    }
    QString stateText() const
    {
        for (SectionState *state : screen->findChildren<SectionState *>(u"passwordsState"_qs))
            if (state->isVisibleTo(screen))
                return state->messageLabel()->text();
        return {};
    }
    CopyableInfoRow *row(int id, const QString &label) const
    {
        QWidget *c = card(id);
        if (!c)
            return nullptr;
        for (CopyableInfoRow *r : c->findChildren<CopyableInfoRow *>())
            if (r->label() == label)
                return r;
        return nullptr;
    }
};

} // namespace

class ConvenioPasswordManagerScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SignedIn::useClinicClock(); }

    // Public logins first, then every login with an owner; the passwords
    // masked until the eye shows them; an HTTP date shown with its UTC clock.
    void sectionsAndMasking()
    {
        Manager m;
        QVERIFY(m.open(QStringLiteral("gerente")));
        QTRY_COMPARE(m.cards().size(), 3);
        QVERIFY(m.screen->findChild<QWidget *>(u"publicHeading"_qs));
        QVERIFY(m.screen->findChild<QWidget *>(u"privateHeading"_qs));
        QCOMPARE(m.shown(1, u"Senha"_qs), CopyableInfoRow::mask);
        QCOMPARE(m.shown(1, u"Cód. Operadora"_qs), u"0348"_qs);
        QVERIFY(!m.row(3, u"Cód. Operadora"_qs));   // empty code: no row
        QCOMPARE(m.card(1)->findChild<QLabel *>(u"createdAt"_qs)->text(), u"Adicionado em: 10/02/2025 09:15"_qs);
        QCOMPARE(m.card(1)->findChild<QLabel *>(u"description"_qs)->text(), u"Descrição: Acesso da recepção"_qs);

        QCOMPARE(m.screen->eyeButton()->toolTip(), u"Mostrar senhas"_qs);
        QTest::mouseClick(m.screen->eyeButton(), Qt::LeftButton);
        QCOMPARE(m.screen->eyeButton()->toolTip(), u"Ocultar senhas"_qs);
        QTRY_COMPARE(m.shown(1, u"Senha"_qs), u"Litoral#25"_qs);
        QCOMPARE(m.shown(3, u"Senha"_qs), u"Minha$enha"_qs);
    }

    // Who gets edit and delete: a gerente on public and own logins, not on
    // another user's; a colaborador only on own ones.
    void buttonsByRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QList<bool>>("manages");   // logins 1, 2, 3
        QTest::newRow("gerente") << "gerente" << QList<bool>{true, false, true};
        QTest::newRow("master") << "master" << QList<bool>{false, false, true};
        QTest::newRow("colaborador") << "colaborador" << QList<bool>{false, false, true};
    }
    void buttonsByRole()
    {
        QFETCH(QString, role);
        QFETCH(QList<bool>, manages);
        Manager m;
        QVERIFY(m.open(role));
        QTRY_COMPARE(m.cards().size(), 3);
        for (int id = 1; id <= 3; ++id) {
            QCOMPARE(bool(m.card(id)->findChild<QToolButton *>(u"editLogin"_qs)), manages.at(id - 1));
            QCOMPARE(bool(m.card(id)->findChild<QToolButton *>(u"deleteLogin"_qs)), manages.at(id - 1));
        }
        // The portal link only where there is one.
        QVERIFY(m.card(1)->findChild<QToolButton *>(u"openLink"_qs));
        QVERIFY(!m.card(3)->findChild<QToolButton *>(u"openLink"_qs));
    }

    // A masked password is copied in full, with the green message, by a
    // click or, the row reached by Tab, by Enter or space.
    void aMaskedPasswordCopiesWhole_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("click") << 0;
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("space") << int(Qt::Key_Space);
    }
    void aMaskedPasswordCopiesWhole()
    {
        QFETCH(int, key);
        Manager m;
        QVERIFY(m.open(QStringLiteral("colaborador")));
        QTRY_VERIFY(m.row(1, u"Senha"_qs));
        CopyableInfoRow *password = m.row(1, u"Senha"_qs);
        QGuiApplication::clipboard()->clear();
        if (key == 0) {
            QTest::mouseClick(password, Qt::LeftButton, {}, password->rect().center());
        } else {
            CopyableInfoRow *login = m.row(1, u"Login"_qs);
            login->setFocus(Qt::TabFocusReason);
            for (int stops = 0; stops < 3 && !password->hasFocus(); ++stops)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(password->hasFocus());
            QTest::keyClick(password, Qt::Key(key));
        }
        QCOMPARE(QGuiApplication::clipboard()->text(), u"Litoral#25"_qs);
        QTRY_COMPARE(m.snackText(), u"Senha copiado para a área de transferência!"_qs);
        QCOMPARE(m.snack()->kind(), SnackBar::Kind::Success);
    }

    // The portal opens through the opener; one it refuses says nothing.
    // A plan name and a description of one 300-letter word widen no card in
    // an 800 px window: its buttons stay in the window, the description
    // breaks over lines, the name ends in "…".
    void aLongWordStaysInTheCard()
    {
        Manager m;
        const QByteArray word(300, 'a');
        QVERIFY(m.open(u"admin"_qs,
                       R"([{"id":1,"convenio_id":"x","convenio_name":")" + word + R"(","login":"recepcao",)"
                           R"("password":"x","description":")" + word + R"(","user_id":null,)"
                           R"("link":"https://autorizador.example","created_at":"2025-03-20T10:00:00"}])",
                       200, QSize(800, 700)));
        QWidget *card = nullptr;
        QTRY_VERIFY((card = m.card(1)));
        QWidget *window = m.app.get();
        const auto rightEdge = [window](QWidget *w) { return w->mapTo(window, QPoint(w->width(), 0)).x(); };
        for (const QString &button : {u"openLink"_qs, u"editLogin"_qs, u"deleteLogin"_qs}) {
            auto *b = card->findChild<QToolButton *>(button);
            QTRY_VERIFY2(b->isVisible() && rightEdge(b) <= window->width(), qPrintable(button));
        }
        QVERIFY(rightEdge(card) <= window->width());
        auto *description = card->findChild<QLabel *>(u"description"_qs);
        QTRY_VERIFY(description->height() > 3 * description->fontMetrics().height());
        auto *name = qobject_cast<PlainLabel *>(card->findChild<QLabel *>(u"planName"_qs));
        QVERIFY(name && name->isElided());
    }

    void thePortalLink()
    {
        auto opener = std::make_unique<FakeUrlOpener>();
        FakeUrlOpener *fake = opener.get();
        Platform::setUrlOpener(std::move(opener));
        Manager m;
        const QByteArray twoLinks =
            R"([{"id":1,"link":"https://autorizador.example/prestador"},{"id":4,"link":"file:///etc/passwd"}])";
        QVERIFY(m.open(QStringLiteral("colaborador"), twoLinks));
        QTRY_COMPARE(m.cards().size(), 2);
        QTest::mouseClick(m.card(1)->findChild<QToolButton *>(u"openLink"_qs), Qt::LeftButton);
        QCOMPARE(fake->opened, (QList<QUrl>{QUrl(u"https://autorizador.example/prestador"_qs)}));
        QTest::mouseClick(m.card(4)->findChild<QToolButton *>(u"openLink"_qs), Qt::LeftButton);
        QCOMPARE(fake->opened.size(), 1);
        QVERIFY(!m.snack());
        Platform::setUrlOpener(nullptr);
    }

    // The body's states: the failure's text, then the refresh retries; an
    // empty list.
    void failureAndRefresh()
    {
        Manager m;
        QVERIFY(m.open(QStringLiteral("gerente"), "{}", 500));
        QTRY_COMPARE(m.stateText(), u"Erro: Erro de conexão: Erro 500: Falha ao carregar senhas."_qs);
        m.backend.on("GET", kMine, FakeReply::json(200, "[]"));
        QTest::mouseClick(m.screen->refreshButton(), Qt::LeftButton);
        QTRY_COMPARE(m.requestsTo("GET", kMine), 2);
        QTRY_COMPARE(m.stateText(), u"Nenhuma senha cadastrada."_qs);
    }

    // The add dialog: the plan choice, no private switch for a colaborador,
    // required fields, one request however often "Adicionar" is pressed, and
    // after it the green message and a reload.
    void addingALogin()
    {
        Manager m;
        QVERIFY(m.open(QStringLiteral("colaborador")));
        m.backend.on("POST", kMine, FakeReply::json(201, R"({"id":8,"user_id":7})"));
        QTest::mouseClick(m.screen->addButton(), Qt::LeftButton);
        AddPasswordDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = m.dialog<AddPasswordDialog>(u"AddPasswordDialog"_qs)));
        QCOMPARE(dialog->title(), u"Adicionar Nova Senha"_qs);
        QTRY_VERIFY(dialog->planField());
        QCOMPARE(dialog->planField()->comboBox()->count(), 2);
        QVERIFY(!dialog->privateSwitch());
        QVERIFY(dialog->fields()->passwordField()->isObscured());

        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QCOMPARE(dialog->planField()->errorText(), u"Selecione um convênio"_qs);
        QCOMPARE(dialog->fields()->loginField()->errorText(), u"Campo obrigatório"_qs);
        QCOMPARE(m.requestsTo("POST", kMine), 0);

        dialog->planField()->comboBox()->setCurrentIndex(1);
        dialog->fields()->loginField()->setText(u"ana.vida"_qs);
        dialog->fields()->passwordField()->setText(u"Segredo1"_qs);
        m.backend.hold("POST", kMine);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QVERIFY(!dialog->saveButton()->isEnabled());
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(m.backend.heldCount(), 1);
        const Json body = Json::parse(m.backend.lastRequest().body.toStdString());
        QVERIFY(body["convenio_id"] == "vida-mais");
        QVERIFY(body["user_id"] == 7);
        QVERIFY(body["is_private"] == true);
        m.backend.release();
        QTRY_VERIFY(!m.dialog<AddPasswordDialog>(u"AddPasswordDialog"_qs));
        QCOMPARE(m.requestsTo("POST", kMine), 1);
        QTRY_COMPARE(m.snackText(), u"Senha adicionada com sucesso!"_qs);
        QTRY_COMPARE(m.requestsTo("GET", kMine), 2);
    }

    // Editing a public login as admin: filled from the login, the switch
    // offered and off; left off, it goes out public with the admin's id.
    void editingAPublicLogin()
    {
        Manager m;
        QVERIFY(m.open(QStringLiteral("admin")));
        m.backend.on("PUT", kMine + u"/1"_qs, FakeReply::json(200, R"({"id":1})"));
        QTRY_VERIFY(m.card(1));
        QTest::mouseClick(m.card(1)->findChild<QToolButton *>(u"editLogin"_qs), Qt::LeftButton);
        AddPasswordDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = m.dialog<AddPasswordDialog>(u"AddPasswordDialog"_qs)));
        QCOMPARE(dialog->title(), u"Editar Senha"_qs);
        QTRY_VERIFY(dialog->privateSwitch());
        QVERIFY(!dialog->privateSwitch()->isChecked());
        QCOMPARE(dialog->planField()->value(), std::optional<QString>(u"unimed-litoral"_qs));
        QCOMPARE(dialog->fields()->operatorCodeField()->text(), u"0348"_qs);
        QCOMPARE(dialog->saveButton()->text(), u"Salvar"_qs);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(m.requestsTo("PUT", kMine + u"/1"_qs), 1);
        Json body;
        for (const RecordedRequest &sent : m.backend.requests())
            if (sent.method == "PUT")
                body = Json::parse(sent.body.toStdString());
        QVERIFY(body["user_id"] == 7);
        QVERIFY(body["is_private"] == false);
        QTRY_COMPARE(m.snackText(), u"Senha atualizada com sucesso!"_qs);
    }

    // The deletion waits for its answer with "Excluir" disabled, then
    // closes; a refusal says why and nothing reloads.
    void deletingALogin()
    {
        Manager m;
        QVERIFY(m.open(QStringLiteral("colaborador")));
        m.backend.on("DELETE", kMine + u"/3"_qs, FakeReply::json(403, R"({"message":"Sem permissão."})"));
        QTRY_VERIFY(m.card(3));
        QTest::mouseClick(m.card(3)->findChild<QToolButton *>(u"deleteLogin"_qs), Qt::LeftButton);
        QDialog *question = nullptr;
        QTRY_VERIFY((question = m.dialog(u"deletePasswordDialog"_qs)));
        QVERIFY(question->findChild<QLabel *>());
        auto *confirm = question->findChild<QPushButton *>(u"confirm"_qs);
        m.backend.hold("DELETE", kMine + u"/3"_qs);
        QTest::mouseClick(confirm, Qt::LeftButton);
        QVERIFY(!confirm->isEnabled());
        QVERIFY(question->isVisible());
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_COMPARE(m.backend.heldCount(), 1);
        m.backend.release();
        QTRY_VERIFY(!m.dialog(u"deletePasswordDialog"_qs));
        QTRY_COMPARE(m.snackText(), u"Erro ao excluir senha: Erro de conexão: Erro 403: Sem permissão."_qs);
        QCOMPARE(m.requestsTo("DELETE", kMine + u"/3"_qs), 1);
        QTRY_VERIFY(m.network.idle());
        QCOMPARE(m.requestsTo("GET", kMine), 1);
    }

    // The plan details' two dialogs: the switch for the four roles on the
    // add dialog and never on the edit dialog; the add sends 0 for a public
    // login; the edit keeps a public login public (no user id) and a second
    // press while it is sent does nothing.
    void planDetailsDialogs()
    {
        Manager m;
        QVERIFY(m.open(QStringLiteral("master")));
        m.backend.on("POST", kMine, FakeReply::json(201, R"({"id":8})"));
        m.backend.on("PUT", kMine + u"/1"_qs, FakeReply::json(200, R"({"id":1})"));
        {
            AddConvenioPasswordDialog add(u"unimed-litoral"_qs, u"Unimed Litoral"_qs, m.profiles(), m.screen);
            QCOMPARE(add.title(), u"Nova Senha - Unimed Litoral"_qs);
            QVERIFY(add.privateSwitch());
            QVERIFY(add.privateSwitch()->isChecked());
            QVERIFY(add.fields()->passwordField()->isObscured());
            add.privateSwitch()->click();
            add.fields()->loginField()->setText(u"guia"_qs);
            add.fields()->passwordField()->setText(u"Guia#1"_qs);
            m.backend.hold("POST", kMine);
            add.saveButton()->click();
            QVERIFY(add.saveButton()->isBusy());
            add.saveButton()->click();
            QTRY_COMPARE(m.backend.heldCount(), 1);
            const Json body = Json::parse(m.backend.lastRequest().body.toStdString());
            QVERIFY(body["user_id"] == 0);
            QVERIFY(body["is_private"] == false);
            QVERIFY(body["convenio_id"] == "unimed-litoral");
            m.backend.release();
            QTRY_COMPARE(add.result(), int(QDialog::Accepted));
            QCOMPARE(m.requestsTo("POST", kMine), 1);
        }
        ConvenioPassword shared;
        shared.id = 1;
        shared.convenioId = u"unimed-litoral"_qs;
        shared.convenioName = u"Unimed Litoral"_qs;
        shared.login = u"recepcao"_qs;
        shared.password = u"Litoral#25"_qs;
        EditPasswordDialog edit(shared, m.profiles(), m.screen);
        QCOMPARE(edit.title(), u"Editar Senha - Unimed Litoral"_qs);
        QVERIFY(!edit.findChild<SwitchButton *>());
        QCOMPARE(edit.fields()->passwordField()->text(), u"Litoral#25"_qs);
        m.backend.hold("PUT", kMine + u"/1"_qs);
        edit.saveButton()->click();
        QCOMPARE(edit.saveButton()->text(), u"Salvando..."_qs);
        QVERIFY(!edit.saveButton()->isEnabled());
        edit.saveButton()->click();
        QTRY_COMPARE(m.backend.heldCount(), 1);
        const Json body = Json::parse(m.backend.lastRequest().body.toStdString());
        QVERIFY(body["user_id"].is_null());
        QVERIFY(body["is_private"] == false);
        m.backend.release();
        QTRY_COMPARE(edit.result(), int(QDialog::Accepted));
        QCOMPARE(m.requestsTo("PUT", kMine + u"/1"_qs), 1);
    }

    // The plan details are a dialog (one that a press outside closes, nearly
    // as tall as the window) and its login dialogs open above it: the green
    // message of a saved login floats above the details once the login
    // dialog has gone, whichever window the system made active meanwhile,
    // so the details never cover it.
    void planDetailsMessagesStayAboveTheDetails_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::newRow("added") << false;
        QTest::newRow("updated") << true;
    }
    void planDetailsMessagesStayAboveTheDetails()
    {
        QFETCH(bool, editing);
        Manager m;
        QVERIFY(m.open(QStringLiteral("master")));
        m.backend.on("POST", kMine, FakeReply::json(201, R"({"id":8})"));
        m.backend.on("PUT", kMine + u"/1"_qs, FakeReply::json(200, R"({"id":1})"));
        const QRect windowArea(m.app->mapToGlobal(QPoint(0, 0)), m.app->size());
        auto *details = new QDialog(m.app.get(), Qt::Dialog | Qt::FramelessWindowHint);
        details->setGeometry(windowArea.adjusted(40, windowArea.height() / 20, -40, -windowArea.height() / 20));
        DialogRunner::open(details, m.screen, {}, true);
        QVERIFY(QTest::qWaitForWindowExposed(details));

        StandardDialog *login = nullptr;
        PortalLoginFields *fields = nullptr;
        QPushButton *save = nullptr;
        if (editing) {
            ConvenioPassword shared;
            shared.id = 1;
            shared.convenioId = u"unimed-litoral"_qs;
            shared.convenioName = u"Unimed Litoral"_qs;
            shared.login = u"recepcao"_qs;
            shared.password = u"Litoral#25"_qs;
            auto *edit = new EditPasswordDialog(shared, m.profiles(), details);
            login = edit;
            fields = edit->fields();
            save = edit->saveButton();
        } else {
            auto *add = new AddConvenioPasswordDialog(u"unimed-litoral"_qs, u"Unimed Litoral"_qs, m.profiles(), details);
            login = add;
            fields = add->fields();
            save = add->saveButton();
            fields->loginField()->setText(u"guia"_qs);
            fields->passwordField()->setText(u"Guia#1"_qs);
        }
        QPointer<StandardDialog> open(login);
        DialogRunner::open(login, details, {});
        QVERIFY(QTest::qWaitForWindowExposed(login));
        // The window system hands the activation back on its own time: here
        // to the main window, below the details.
        connect(login, &QDialog::finished, m.app.get(), [&m] { QApplication::setActiveWindow(m.app.get()); });
        save->click();
        QTRY_VERIFY(!open);
        QTRY_VERIFY(m.snack() && m.snack()->parentWidget() == details);
        QCOMPARE(m.snackText(), editing ? u"Senha atualizada com sucesso!"_qs : u"Senha adicionada com sucesso!"_qs);
        QVERIFY(m.snack()->isWindow());
        QVERIFY(m.snack()->isVisible());
        QVERIFY(windowArea.contains(m.snack()->frameGeometry()));
    }

    // A colaborador adding from a plan's details gets no switch; an empty
    // login is marked and nothing is sent.
    void planDetailsAddAsColaborador()
    {
        Manager m;
        QVERIFY(m.open(QStringLiteral("colaborador")));
        AddConvenioPasswordDialog add(u"unimed-litoral"_qs, u"Unimed Litoral"_qs, m.profiles(), m.screen);
        QVERIFY(!add.privateSwitch());
        add.saveButton()->click();
        QCOMPARE(add.fields()->loginField()->errorText(), u"Campo obrigatório"_qs);
        QTest::qWait(50);
        QCOMPARE(m.requestsTo("POST", kMine), 0);
    }
};

QTEST_MAIN(ConvenioPasswordManagerScreenTest)
#include "test_convenio_password_manager_screen.moc"
