/*
 * Drives the registration form inside the whole app against a fake backend, from typed keys to the
 * JSON sent and the message shown. Each test that opens the form builds its own fixture, calls
 * start() and, except where an error row sends nothing, scripts the reply to POST /register before
 * submitting. The form then goes through validation, a busy state and the reply: a refusal leaves
 * it open, a success closes it after a delay. Checks placed right after a click rely on the form
 * reacting within that call, while those that depend on the reply wait for it with the QTRY
 * macros.
 */
#include "app/app_setup.h"
#include "support/fake_backend.h"
#include "support/network_watch.h"
#include "support/test_env.h"

#include "app/my_app.h"
#include "widgets/theme/theme.h"
#include "widgets/common/navigator.h"
#include "widgets/shell/cadastro_screen.h"
#include "widgets/shell/login_screen.h"
#include "services/shell/auth_service.h"
#include "widgets/shell/cadastro_form_card.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/text_field.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The login screen with the registration screen on top of it.
struct CadastroFixture {
    // Members are destroyed in reverse order, so the app goes first, while the network watch, the
    // backend and the stores still exist.
    TestStores stores = TestStores::install();
    FakeBackend backend;
    NetworkWatch network;
    std::unique_ptr<MyApp> app;

    // Has to succeed before form() or any use of app, which stays null until the backend has
    // started.
    bool start()
    {
        if (!backend.start())
            return false;
        app = std::make_unique<MyApp>();
        app->resize(1200, 900);
        // Login replaces the whole start and registration is pushed on it, giving depth 2. Tests
        // read depth 1 as "registration closed".
        app->navigator()->replaceNamed(QStringLiteral("/login"));
        app->navigator()->pushNamed(QStringLiteral("/register"));
        app->show();
        return QTest::qWaitForWindowExposed(app.get());
    }
    // Looks at the top screen on each call, so it returns the newest form after another push, and
    // null while a different screen is on top.
    CadastroFormCard *form() const
    {
        auto *screen = qobject_cast<CadastroScreen *>(app->navigator()->top());
        return screen ? screen->form() : nullptr;
    }
    // Types the fields as a person would (the masks see each key).
    void fill(CadastroFormCard *f, const QString &name, const QString &birth, const QString &cpf, const QString &email,
              const QString &password, const QString &confirmation) const
    {
        // Keys are added to what a field already holds, so this expects a fresh form. An empty
        // string sends no key and leaves its field empty.
        QTest::keyClicks(f->nameField()->lineEdit(), name);
        QTest::keyClicks(f->birthDateField()->lineEdit(), birth);
        QTest::keyClicks(f->cpfField()->lineEdit(), cpf);
        QTest::keyClicks(f->emailField()->lineEdit(), email);
        QTest::keyClicks(f->passwordField()->lineEdit(), password);
        QTest::keyClicks(f->confirmationField()->lineEdit(), confirmation);
    }
    void fillValid(CadastroFormCard *f) const
    {
        // The spaces around the name are deliberate: they must reach the backend untrimmed. Birth
        // date and CPF are given as bare digits because the masks insert the separators.
        fill(f, QStringLiteral(" Maria Souza "), QStringLiteral("12051990"), QStringLiteral("52998224725"),
             QStringLiteral("maria@varena.com.br"), QStringLiteral("segredo1"), QStringLiteral("segredo1"));
    }
};

const QByteArray kCreated = R"({"message":"Usuário cadastrado com sucesso!"})";

} // namespace

class CadastroScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppSetup::applyLooksAndBehaviour(*qApp); }

    void validation_data()
    {
        QTest::addColumn<QStringList>("typed");    // name, birth digits, CPF digits, e-mail, password, confirmation
        QTest::addColumn<QStringList>("errors");   // the six fields' texts; empty: valid
        const QString date = QStringLiteral("12051990");
        const QString cpf = QStringLiteral("52998224725");
        // The confirmation expects no error although it is empty, since it equals the equally
        // empty password.
        QTest::newRow("all empty") << QStringList{"", "", "", "", "", ""}
                                   << QStringList{"Por favor, insira seu nome.", "Por favor, insira sua data de nascimento.",
                                                  "Por favor, insira seu CPF.", "Por favor, insira seu email.",
                                                  "Por favor, insira uma senha.", ""};
        QTest::newRow("six-digit birth date") << QStringList{"Ana", "120519", cpf, "a@b.c", "123456", "123456"}
                                              << QStringList{"", "Data inválida. Preencha a data completa.", "", "", "", ""};
        // 31 February is complete, so it passes: the form asks for a full date, not for one that
        // exists in the calendar.
        QTest::newRow("day that does not exist passes")
            << QStringList{"Ana", "31021990", cpf, "a@b.c", "123456", "123456"} << QStringList{"", "", "", "", "", ""};
        QTest::newRow("CPF with ten digits") << QStringList{"Ana", date, "5299822472", "a@b.c", "123456", "123456"}
                                             << QStringList{"", "", "CPF inválido. Preencha todos os 11 dígitos.", "", "", ""};
        QTest::newRow("e-mail without dot after the at sign")
            << QStringList{"Ana", date, cpf, "ana@varena", "123456", "123456"}
            << QStringList{"", "", "", "Por favor, insira um email válido.", "", ""};
        QTest::newRow("e-mail pattern found inside the text")
            << QStringList{"Ana", date, cpf, "x a@b.c y", "123456", "123456"} << QStringList{"", "", "", "", "", ""};
        // One short of the limit; the other filled-in rows use "123456", which at six characters
        // is just long enough.
        QTest::newRow("five-character password") << QStringList{"Ana", date, cpf, "a@b.c", "12345", "12345"}
                                                 << QStringList{"", "", "", "", "A senha deve ter no mínimo 6 caracteres.", ""};
        QTest::newRow("confirmation differs") << QStringList{"Ana", date, cpf, "a@b.c", "123456", "123457"}
                                              << QStringList{"", "", "", "", "", "As senhas não coincidem."};
    }
    void validation()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, errors);
        CadastroFixture f;
        QVERIFY(f.start());
        // Valid rows get a refusal, so the form stays open and can still be read after the reply.
        f.backend.on("POST", "/register", FakeReply::json(409, R"({"message":"Este e-mail já está cadastrado."})"));
        CadastroFormCard *form = f.form();
        f.fill(form, typed[0], typed[1], typed[2], typed[3], typed[4], typed[5]);
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        const QList<TextField *> fields{form->nameField(),  form->birthDateField(), form->cpfField(),
                                        form->emailField(), form->passwordField(),  form->confirmationField()};
        // The texts are read without waiting, as validation finishes inside the click. The list
        // above must keep the column order, because the index pairs each field with its expected
        // text.
        for (int i = 0; i < fields.size(); ++i)
            QCOMPARE(fields[i]->errorText(), errors[i]);
        const bool valid = errors.join(QString()).isEmpty();
        QTRY_COMPARE(f.backend.requests().size(), valid ? 1 : 0);
        QTRY_VERIFY(!form->isBusy());
    }

    void sendsTheFieldsAsTyped()
    {
        CadastroFixture f;
        // With a token stored, the empty authorization header checked below shows that
        // registration leaves it out, not that there was none to send.
        f.stores.credentials->values.insert(AuthService::tokenKey, QStringLiteral("tok"));
        QVERIFY(f.start());
        f.backend.on("POST", "/register", FakeReply::json(409, R"({"message":"Este CPF já está cadastrado."})"));
        CadastroFormCard *form = f.form();
        f.fillValid(form);
        QCOMPARE(form->birthDateField()->text(), u"12/05/1990"_qs);
        QCOMPARE(form->cpfField()->text(), u"529.982.247-25"_qs);
        form->submitButton()->click();
        // No event loop turn has passed since the click, so the reply cannot have been handled yet
        // and the busy state is still visible.
        QCOMPARE(form->message(), u"Cadastrando..."_qs);
        QCOMPARE(form->messageLabel()->palette().color(QPalette::WindowText), Theme::brandRed);
        QVERIFY(!form->submitButton()->isEnabled());
        QTRY_VERIFY(!form->isBusy());

        const RecordedRequest request = f.backend.lastRequest();
        // Compared byte for byte, key order included: the CPF goes out as digits only, the date
        // keeps its slashes, and the confirmation is not sent.
        QCOMPARE(request.body, QByteArray(R"({"nome":" Maria Souza ","cpf":"52998224725","data_nascimento":"12/05/1990",)"
                                          R"("email":"maria@varena.com.br","senha":"segredo1"})"));
        QVERIFY(request.header("authorization").isEmpty());
        // A refusal leaves the form as it was for another attempt.
        QCOMPARE(form->message(), u"Este CPF já está cadastrado."_qs);
        QCOMPARE(form->messageLabel()->palette().color(QPalette::WindowText), Theme::failure);
        QVERIFY(form->submitButton()->isEnabled());
        QCOMPARE(form->nameField()->text(), u" Maria Souza "_qs);
        QCOMPARE(f.app->navigator()->depth(), 2);
    }

    void successClosesAfterTwoSecondsWithoutASecondRegistration()
    {
        CadastroFixture f;
        QVERIFY(f.start());
        f.backend.on("POST", "/register", FakeReply::json(201, kCreated));
        // The form is destroyed with its screen during this test; a QPointer turns null then
        // instead of dangling.
        QPointer<CadastroFormCard> form = f.form();
        f.fillValid(form);
        // Started before the click, so the measured time includes the whole delay after the reply.
        QElapsedTimer sinceSubmit;
        sinceSubmit.start();
        form->submitButton()->click();
        QTRY_COMPARE(form->message(), u"Usuário cadastrado com sucesso!"_qs);
        QCOMPARE(form->messageLabel()->palette().color(QPalette::WindowText), Theme::success);
        // Until the screen closes, "Cadastrar" cannot send the same registration again.
        QVERIFY(!form->isBusy());
        QVERIFY(!form->submitButton()->isEnabled());
        QCOMPARE(form->submitButton()->text(), u"Cadastrar"_qs);
        form->submitButton()->click();
        // click() does nothing on a disabled button, so calling submit() directly checks that the
        // form itself refuses too.
        form->submit();
        QVERIFY(Navigator::isMounted(form));
        // It closes once the delay after the reply has passed, and not before
        // (a coarse timer may fire up to a twentieth early).
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<LoginScreen *>(f.app->navigator()->top()),
                                 CadastroFormCard::closeDelayMs + 15000);
        // Multiplying first matters in integer arithmetic: a delay of 2000 gives 38000 / 20 =
        // 1900, whereas 19 / 20 alone would be 0.
        QVERIFY2(sinceSubmit.elapsed() >= CadastroFormCard::closeDelayMs * 19 / 20,
                 qPrintable(QString::number(sinceSubmit.elapsed())));
        QCOMPARE(f.app->navigator()->depth(), 1);
        QCOMPARE(f.backend.requests().size(), 1);
    }

    void replyForALeftScreenIsIgnored()
    {
        CadastroFixture f;
        QVERIFY(f.start());
        f.backend.on("POST", "/register", FakeReply::json(201, kCreated));
        CadastroFormCard *left = f.form();
        f.fillValid(left);
        left->submitButton()->click();
        QTest::mouseClick(left->loginButton(), Qt::LeftButton);   // "Faça Login" while the request runs
        QVERIFY(qobject_cast<LoginScreen *>(f.app->navigator()->top()));
        // A new registration screen opened meanwhile must not be closed by the old reply.
        f.app->navigator()->pushNamed(QStringLiteral("/register"));
        QPointer<CadastroFormCard> fresh = f.form();
        // Waiting for the request first keeps the idle check below from passing before anything
        // was sent.
        QTRY_COMPARE(f.backend.requests().size(), 1);
        QTRY_VERIFY(f.network.idle());   // the old reply handled
        QTest::qWait(CadastroFormCard::closeDelayMs + 300);   // past the delay it would close after
        QCOMPARE(f.form(), fresh.data());
        // Needed beside the pointer comparison: had the new screen closed, both pointers could be
        // null and still compare equal.
        QCOMPARE(f.app->navigator()->depth(), 2);
        QVERIFY(fresh->message().isEmpty());
    }

    void replyWithoutMessage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("created") << 201 << "Cadastro realizado com sucesso!";
        QTest::newRow("refused") << 400 << "Não foi possível concluir o cadastro.";
    }
    void replyWithoutMessage()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        CadastroFixture f;
        QVERIFY(f.start());
        // Valid JSON without a "message" key, so the form has to choose its own text by the
        // status.
        f.backend.on("POST", "/register", FakeReply::json(status, "{}"));
        CadastroFormCard *form = f.form();
        f.fillValid(form);
        form->submit();
        QTRY_COMPARE(form->message(), text);
    }
};

QTEST_MAIN(CadastroScreenTest)
#include "test_cadastro_screen.moc"
