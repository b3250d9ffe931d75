/*
 * Drives the sign-in screen in a shown window, mostly by clicks and key presses, and checks what
 * the person sees, what the device stores and what reaches the fake backend. Each test builds its
 * own fixture, fills the preferences before start() where the form should find them, and sets the
 * backend's replies before it triggers a request. Replies arrive through the event loop, so
 * outcomes are awaited, while what must hold right after a click is checked at once. Crossing a
 * window width of 1100 replaces the form, so tests that resize across it ask the fixture for the
 * form again.
 */
#include "app/app_setup.h"
#include "support/fake_backend.h"
#include "support/keyboard.h"
#include "support/test_env.h"

#include "app/my_app.h"
#include "widgets/theme/theme.h"
#include "widgets/common/navigator.h"
#include "widgets/common/snack_bar.h"
#include "providers/user_profile_provider.h"
#include "widgets/shell/cadastro_screen.h"
#include "widgets/shell/dashboard_header.h"
#include "widgets/shell/dashboard_screen.h"
#include "widgets/shell/login_screen.h"
#include "services/shell/auth_service.h"
#include "utils/api_constants.h"
#include "widgets/common/brand_check_box.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/text_field.h"
#include "widgets/shell/login_form_card.h"

#include <QApplication>
#include <QDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

const QByteArray kRefused = R"({"message":"Credenciais inválidas."})";
const QByteArray kAccepted = R"({"token":"h.p.s","user_id":7,"message":"Login realizado com sucesso!"})";
const QByteArray kProfile = R"({"id":7,"nome":"Ana","cargo":"colaborador"})";

// A window showing the login screen, with a fake backend and in-memory stores.
struct LoginFixture {
    TestStores stores = TestStores::install();
    FakeBackend backend;
    // Null until start(), which lets a test fill the stores before the window is built. Declared
    // last, so it is destroyed first, while the backend and the stores still exist.
    std::unique_ptr<MyApp> app;

    // False when the backend does not start or the window is not exposed in time; callers wrap it
    // in QVERIFY, because the accessors below need the window it creates. The default of 1200 lies
    // above the 1100 limit and gives the wide arrangement.
    bool start(int width = 1200)
    {
        if (!backend.start())
            return false;
        app = std::make_unique<MyApp>();
        // Sized before the login route is opened, so the screen starts at the width under test.
        app->resize(width, 800);
        app->navigator()->replaceNamed(QStringLiteral("/login"));
        app->show();
        return QTest::qWaitForWindowExposed(app.get());
    }
    // Null whenever another screen is on top, such as the dashboard after a sign-in. form() passes
    // that null on, so tests can wait for the login screen to return.
    LoginScreen *screen() const { return qobject_cast<LoginScreen *>(app->navigator()->top()); }
    // Looked up on every call and never cached: a pointer kept from before a change of arrangement
    // would point to a deleted form.
    LoginFormCard *form() const { return screen() ? screen()->form() : nullptr; }
    // Needs the login screen on top, since form() is used without a null check. Texts go in as
    // given, spaces included.
    void fill(const QString &credential, const QString &password) const
    {
        form()->credentialField()->setText(credential);
        form()->passwordField()->setText(password);
    }
};

} // namespace

class LoginScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this once before the test functions, when the application object already
    // exists, so every window is built with the same looks.
    void initTestCase() { AppSetup::applyLooksAndBehaviour(*qApp); }

    void signInOpensTheDashboard()
    {
        LoginFixture f;
        QVERIFY(f.start());
        // What the device holds when the request arrives.
        std::optional<bool> rememberAtRequest;
        std::optional<QString> savedAtRequest;
        // A function instead of a fixed reply, because the stores must be read while the request
        // is being answered. Read after the sign-in, they could not show that the choice was
        // written before the request.
        f.backend.on("POST", "/login", [&](const RecordedRequest &) {
            rememberAtRequest = f.stores.preferences->getBool(LoginController::rememberMeKey);
            savedAtRequest = f.stores.preferences->getString(LoginController::savedCredentialKey);
            return FakeReply::json(200, kAccepted);
        });
        f.backend.on("GET", "/user/7", FakeReply::json(200, kProfile));

        // The spaces around both texts are deliberate: the request body and the saved credential
        // must carry them untrimmed.
        f.fill(QStringLiteral(" ana@varena.com.br "), QStringLiteral(" s3nha "));
        QTest::mouseClick(f.form()->rememberMeBox(), Qt::LeftButton);
        QTest::mouseClick(f.form()->signInButton(), Qt::LeftButton);

        QTRY_VERIFY(qobject_cast<DashboardScreen *>(f.app->navigator()->top()));
        auto *dashboard = qobject_cast<DashboardScreen *>(f.app->navigator()->top());
        QCOMPARE(dashboard->userId(), 7);
        QCOMPARE(f.app->navigator()->depth(), 1);   // the login screen is gone
        // Compared byte for byte, so key order and spacing count too. The sign-in is the first
        // request; the profile's GET follows it.
        QCOMPARE(f.backend.requests().first().body,
                 QByteArray(R"({"credential":" ana@varena.com.br ","password":" s3nha "})"));
        QCOMPARE(rememberAtRequest, std::optional<bool>(true));
        QCOMPARE(savedAtRequest, std::optional<QString>(u" ana@varena.com.br "_qs));
        // The token goes to the credentials store, apart from the preferences that hold the
        // remembered choice.
        QCOMPARE(f.stores.credentials->values.value(AuthService::tokenKey), u"h.p.s"_qs);
        QCOMPARE(f.app->provider<UserProfileProvider>()->userProfile()->nome, u"Ana"_qs);
    }

    void dashboardOpensEvenWhenTheProfileDoesNotLoad()
    {
        LoginFixture f;
        QVERIFY(f.start());
        f.backend.on("POST", "/login", FakeReply::json(200, kAccepted));
        f.backend.on("GET", "/user/7", FakeReply::json(500, R"({"message":"falhou"})"));
        f.fill(QStringLiteral("ana"), QStringLiteral("x"));
        f.form()->signIn();
        QTRY_VERIFY(qobject_cast<DashboardScreen *>(f.app->navigator()->top()));
        // The failed load is not lost: the provider keeps its error while the dashboard is already
        // open.
        QVERIFY(f.app->provider<UserProfileProvider>()->errorText().has_value());
    }

    void rememberedChoiceIsWrittenBeforeTheRequest_data()
    {
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QString>("saved");   // null: removed
        QTest::newRow("ticked") << true << " ana ";
        QTest::newRow("unticked removes the saved credential") << false << QString();
    }
    // Both rows start from a saved "antigo" and must change it: ticked overwrites it with " ana ",
    // unticked removes it. The sign-in is refused on purpose, to show that the choice is stored
    // whatever the outcome.
    void rememberedChoiceIsWrittenBeforeTheRequest()
    {
        QFETCH(bool, tick);
        QFETCH(QString, saved);
        LoginFixture f;
        f.stores.preferences->setString(LoginController::savedCredentialKey, QStringLiteral("antigo"));
        QVERIFY(f.start());
        f.backend.on("POST", "/login", FakeReply::json(401, kRefused));
        f.fill(QStringLiteral(" ana "), QStringLiteral("errada"));
        f.form()->rememberMeBox()->setChecked(tick);
        QTest::mouseClick(f.form()->signInButton(), Qt::LeftButton);
        // The click makes the form busy before it returns, so this wait cannot pass before the
        // attempt has begun.
        QTRY_VERIFY(!f.form()->isBusy());

        QCOMPARE(f.stores.preferences->getBool(LoginController::rememberMeKey), std::optional<bool>(tick));
        // A missing key reads as an empty text here, which is what the unticked row expects.
        QCOMPARE(f.stores.preferences->getString(LoginController::savedCredentialKey).value_or(QString()), saved);
        QCOMPARE(f.form()->message(), u"Falha no login. Resposta: Credenciais inválidas."_qs);
        QVERIFY(f.form()->messageLabel()->isVisible());
        QCOMPARE(f.form()->messageLabel()->palette().color(QPalette::WindowText), Theme::failure);
        // The typed texts stay, the password is never stored.
        QCOMPARE(f.form()->passwordField()->text(), u"errada"_qs);
        QVERIFY(f.form()->signInButton()->isEnabled());
        for (const QVariant &value : std::as_const(f.stores.preferences->values))
            QVERIFY(!value.toString().contains(u"errada"_qs));
    }

    void emptyFieldsSendNothing()
    {
        LoginFixture f;
        QVERIFY(f.start());
        f.form()->signInButton()->click();
        QCOMPARE(f.form()->credentialField()->errorText(), u"Por favor, insira seu email ou CPF."_qs);
        QCOMPARE(f.form()->passwordField()->errorText(), u"Por favor, insira a senha."_qs);
        // That nothing happens cannot be awaited, so the event loop gets 50 ms in which a wrongly
        // sent request would show up.
        QTest::qWait(50);
        QVERIFY(f.backend.requests().isEmpty());
        // The remember choice is not written either: the fields are checked before anything is
        // stored or sent.
        QVERIFY(!f.stores.preferences->contains(LoginController::rememberMeKey));
        QVERIFY(!f.form()->isBusy());
    }

    void enterSignsInOnlyFromThePasswordField()
    {
        LoginFixture f;
        QVERIFY(f.start());
        f.backend.on("POST", "/login", FakeReply::json(401, kRefused));
        f.fill(QStringLiteral("ana"), QStringLiteral("x"));
        // Enter here must do nothing, hence the fixed wait. The later count of exactly 1 belongs
        // to the password field's Enter alone.
        QTest::keyClick(f.form()->credentialField()->lineEdit(), Qt::Key_Return);
        QTest::qWait(100);
        QVERIFY(f.backend.requests().isEmpty());
        QTest::keyClick(f.form()->passwordField()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(f.backend.requests().size(), 1);
    }

    void aSecondSignInWaitsForTheFirst()
    {
        LoginFixture f;
        QVERIFY(f.start());
        f.backend.on("POST", "/login", FakeReply::json(401, kRefused));
        f.fill(QStringLiteral("ana"), QStringLiteral("x"));
        f.form()->signInButton()->click();
        // Checked with no event loop in between: the click itself must set the busy state and
        // disable the button, leaving no gap for a second click.
        QVERIFY(f.form()->isBusy());
        QVERIFY(!f.form()->signInButton()->isEnabled());
        QVERIFY(f.form()->signInButton()->text().isEmpty());   // the ring stands in for it
        // Two ways in that do not pass through the disabled button, a direct call and Enter in the
        // password field. Refusing a second sign-in therefore cannot rest on the button alone.
        f.form()->signIn();
        QTest::keyClick(f.form()->passwordField()->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(!f.form()->isBusy());
        // Gives a sign-in that was queued instead of dropped the time to reach the backend before
        // the requests are counted.
        QTest::qWait(100);
        QCOMPARE(f.backend.requests().size(), 1);
        QCOMPARE(f.form()->signInButton()->text(), u"Entrar"_qs);
    }

    void aFailureStaysShownDuringTheNextAttempt()
    {
        LoginFixture f;
        QVERIFY(f.start());
        f.backend.on("POST", "/login", FakeReply::json(401, kRefused));
        f.fill(QStringLiteral("ana"), QStringLiteral("x"));
        f.form()->signIn();
        QTRY_VERIFY(!f.form()->isBusy());
        const QString first = f.form()->message();

        // The second attempt must fail with a different text. With another 401, the old message
        // staying and a new one replacing it would look the same.
        ApiConstants::setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        f.form()->signIn();
        QVERIFY(f.form()->isBusy());
        // Compared while the second attempt is still running; the old text gives way only when the
        // new failure arrives.
        QCOMPARE(f.form()->message(), first);
        QTRY_VERIFY(!f.form()->isBusy());
        QVERIFY2(f.form()->message().startsWith(u"Erro de conexão: Connection refused"_qs), qPrintable(f.form()->message()));
    }

    // A message of two lines or more takes its own room: the fields above
    // keep their height and nothing overlaps.
    void longMessageLeavesTheFieldsAlone_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide card") << 1200;
        QTest::newRow("narrow sheet") << 420;
    }
    void longMessageLeavesTheFieldsAlone()
    {
        QFETCH(int, width);
        LoginFixture f;
        QVERIFY(f.start(width));
        // Leaves 640 of the 800 pixels of height start() gave, so room is scarce when the message
        // appears.
        f.app->resize(width, 640);
        // Long enough to wrap in both rows; the check for at least two line spacings below
        // confirms it.
        const QString reason = u"a conta está bloqueada até que o administrador confirme o cadastro; procure o "
                               u"setor de TI da sua unidade."_qs;
        const QString longText = u"Falha no login. Resposta: "_qs + reason;
        f.backend.on("POST", "/login",
                     FakeReply::json(401, QJsonDocument(QJsonObject{{"message", reason}}).toJson()));
        TextField *credential = f.form()->credentialField();
        TextField *password = f.form()->passwordField();
        // Heights mean nothing before the first layout, so they are measured once it has run and
        // before any message exists. These values are the reference for the comparison at the end.
        QTRY_VERIFY(credential->height() > 0);
        const int heights[] = {credential->height(), password->height()};
        f.fill(QStringLiteral("ana"), QStringLiteral("x"));
        f.form()->signIn();
        QTRY_COMPARE(f.form()->message(), longText);
        auto *message = f.form()->findChild<QLabel *>(QStringLiteral("message"));
        // Once the form has taken the room its content asks for:
        QTRY_VERIFY(message->height() >= message->heightForWidth(message->width())
                    && f.form()->height() >= f.form()->minimumSizeHint().height());
        QVERIFY(message->height() >= 2 * message->fontMetrics().lineSpacing());
        QCOMPARE(credential->height(), heights[0]);
        QCOMPARE(password->height(), heights[1]);
        // The message sits below the button, so their vertical ranges must not meet.
        QVERIFY(f.form()->signInButton()->geometry().bottom() < message->geometry().top());
    }

    void rememberedCredentialIsLoaded_data()
    {
        QTest::addColumn<QVariant>("remember");   // invalid: not stored
        QTest::addColumn<QString>("saved");       // null: not stored
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("ticked");
        // Both values are needed to fill the form. A set flag without a credential leaves the box
        // unticked, and a credential whose flag is false is not shown.
        QTest::newRow("remembered") << QVariant(true) << "123.456.789-01" << "123.456.789-01" << true;
        QTest::newRow("remember without credential") << QVariant(true) << QString() << QString() << false;
        QTest::newRow("credential without remember") << QVariant(false) << "ana" << QString() << false;
        QTest::newRow("nothing stored") << QVariant() << QString() << QString() << false;
    }
    void rememberedCredentialIsLoaded()
    {
        QFETCH(QVariant, remember);
        QFETCH(QString, saved);
        QFETCH(QString, shown);
        QFETCH(bool, ticked);
        LoginFixture f;
        // An invalid QVariant leaves the key unwritten, which a plain bool could not tell from a
        // stored false.
        if (remember.isValid())
            f.stores.preferences->setBool(LoginController::rememberMeKey, remember.toBool());
        if (!saved.isNull())
            f.stores.preferences->setString(LoginController::savedCredentialKey, saved);
        // Started only after the stores are filled, since the form reads them when it is built.
        QVERIFY(f.start());
        QCOMPARE(f.form()->credentialField()->text(), shown);
        QCOMPARE(f.form()->rememberMeBox()->isChecked(), ticked);
        QVERIFY(f.form()->passwordField()->text().isEmpty());
    }

    // What is typed at once lands in the first empty field: the credential,
    // or the password below a remembered credential; in both arrangements,
    // and in the new form the other arrangement builds.
    void theKeyboardStartsInTheFirstEmptyField_data()
    {
        QTest::addColumn<QString>("saved");   // null: nothing remembered
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << QString() << 1200;
        QTest::newRow("narrow") << QString() << 800;
        QTest::newRow("remembered, wide") << "ana" << 1200;
        QTest::newRow("remembered, narrow") << "ana" << 800;
    }
    void theKeyboardStartsInTheFirstEmptyField()
    {
        QFETCH(QString, saved);
        QFETCH(int, width);
        LoginFixture f;
        if (!saved.isNull()) {
            f.stores.preferences->setBool(LoginController::rememberMeKey, true);
            f.stores.preferences->setString(LoginController::savedCredentialKey, saved);
        }
        QVERIFY(f.start(width));
        // Picks the field at each call through form(), so after the resize it yields the new
        // form's field, not the deleted one's.
        const auto first = [&] { return saved.isNull() ? f.form()->credentialField() : f.form()->passwordField(); };
        QTRY_COMPARE(QApplication::focusWidget(), first()->lineEdit());
        // Sent without naming a field, so the text lands wherever the focus is, as it would for a
        // person typing.
        Keyboard::type(QStringLiteral("abc"));
        QCOMPARE(first()->text(), u"abc"_qs);

        // Goes to the other side of 1100: a start at 800 grows to 1200, a start at 1200 shrinks to
        // 800.
        f.app->resize(width < 1100 ? 1200 : 800, 800);
        // Expects the opposite of the starting arrangement. From 1200 the window goes to 800 and
        // width >= 1100 is true, so the form must be compact; from 800 it must not be.
        QTRY_VERIFY(f.form() && f.form()->isCompact() == (width >= 1100));
        QTRY_COMPARE(QApplication::focusWidget(), first()->lineEdit());
    }

    // Sign in, sign out and in again with the keyboard alone: Tab goes from
    // field to field, stopping only at the password's eye, which Enter
    // turns (and sends nothing); space ticks "Lembrar-me", and after signing
    // out the password waits below the remembered credential.
    void theKeyboardAloneSignsInAgainAfterSigningOut()
    {
        LoginFixture f;
        QVERIFY(f.start());
        f.backend.on("POST", "/login", FakeReply::json(200, kAccepted));
        f.backend.on("GET", "/user/7", FakeReply::json(200, kProfile));
        QTRY_COMPARE(QApplication::focusWidget(), f.form()->credentialField()->lineEdit());
        // Round the form backwards and on again: no stop the person cannot see.
        Keyboard::press(Qt::Key_Backtab, Qt::ShiftModifier);
        // Going back from the first field wraps round to the last stop, and one Tab returns to the
        // credential. A hidden stop in between would break either step.
        QCOMPARE(QApplication::focusWidget(), f.form()->registerButton());
        Keyboard::press(Qt::Key_Tab);
        Keyboard::type(QStringLiteral("ana@varena.com.br"));
        Keyboard::press(Qt::Key_Tab);
        Keyboard::type(QStringLiteral("s3nha"));
        Keyboard::press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), u"visibilityToggle"_qs);
        Keyboard::press(Qt::Key_Return);
        // Normal echo means the password is now readable: Enter turned the eye instead of signing
        // in, as the count of 0 confirms.
        QCOMPARE(f.form()->passwordField()->lineEdit()->echoMode(), QLineEdit::Normal);
        QCOMPARE(f.backend.requestCount("POST", "/login"), 0);
        Keyboard::press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.form()->rememberMeBox());
        Keyboard::press(Qt::Key_Space);
        QVERIFY(f.form()->rememberMeBox()->isChecked());
        // Two steps back, from the box over the eye to the password field. Its text is compared
        // next, to show that the keys pressed on the way left it alone.
        Keyboard::press(Qt::Key_Backtab, Qt::ShiftModifier);
        Keyboard::press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(f.form()->passwordField()->text(), u"s3nha"_qs);
        Keyboard::press(Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<DashboardScreen *>(f.app->navigator()->top()));

        // Signing out calls the header's menu handler directly; the keyboard takes over again on
        // the login screen.
        qobject_cast<DashboardScreen *>(f.app->navigator()->top())->header()->onMenuSelected(DashboardHeader::logoutEntry);
        // form() is null while the dashboard is on top, so this waits for the login screen to come
        // back.
        QTRY_VERIFY(f.form());
        QCOMPARE(f.form()->credentialField()->text(), u"ana@varena.com.br"_qs);
        QTRY_COMPARE(QApplication::focusWidget(), f.form()->passwordField()->lineEdit());
        Keyboard::type(QStringLiteral("s3nha"));
        Keyboard::press(Qt::Key_Return);
        // The count runs over the whole test: one sign-in before signing out and one after.
        QTRY_COMPARE(f.backend.requestCount("POST", "/login"), 2);
    }

    void arrangementFollowsTheWindowWidth()
    {
        LoginFixture f;
        f.stores.preferences->setBool(LoginController::rememberMeKey, true);
        f.stores.preferences->setString(LoginController::savedCredentialKey, QStringLiteral("ana"));
        // The limit itself: 1100 is the first wide width, and 1099 below is already compact.
        QVERIFY(f.start(1100));
        QVERIFY(!f.form()->isCompact());
        // Typed but never stored, so it does not survive the change of form; the stored "ana"
        // takes its place.
        f.form()->credentialField()->setText(QStringLiteral("outra"));

        f.app->resize(1099, 800);
        QTRY_VERIFY(f.form() && f.form()->isCompact());
        // A new form: the remembered credential is loaded again.
        QCOMPARE(f.form()->credentialField()->text(), u"ana"_qs);
    }

    void forgotPasswordRequest_data()
    {
        QTest::addColumn<int>("status");   // 0: no connection
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");   // "…" at the end: the beginning
        QTest::addColumn<int>("kind");
        QTest::newRow("accepted") << 200 << QByteArray(R"({"message":"Enviamos as instruções."})")
                                  << "Enviamos as instruções." << int(SnackBar::Kind::Success);
        QTest::newRow("refused") << 404 << QByteArray(R"({"message":"Usuário não encontrado."})")
                                 << "Usuário não encontrado." << int(SnackBar::Kind::Error);
        // Only the beginning is fixed, as the rest is the network's own error text.
        QTest::newRow("no connection") << 0 << QByteArray() << "Erro de conexão: …" << int(SnackBar::Kind::Error);
        QTest::newRow("reply without message")
            << 200 << QByteArray("{}") << "Solicitação enviada. Verifique seu email." << int(SnackBar::Kind::Success);
    }
    void forgotPasswordRequest()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        QFETCH(int, kind);
        LoginFixture f;
        QVERIFY(f.start());
        // In the row without a connection the address points to a closed port, so the backend must
        // count 0 requests at the end.
        if (status == 0)
            ApiConstants::setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        else
            f.backend.on("POST", "/password-reset-request", FakeReply::json(status, body));

        QTest::mouseClick(f.form()->forgotPasswordButton(), Qt::LeftButton);
        // Guarded, because the dialog may be hidden or already deleted once its request is
        // answered; the check after the snack bar accepts both.
        QPointer<QDialog> dialog = f.app->findChild<QDialog *>(QStringLiteral("forgotPasswordDialog"));
        QVERIFY(dialog && dialog->isVisible());
        auto *field = dialog->findChild<TextField *>(QStringLiteral("resetCredential"));
        auto *send = dialog->findChild<QPushButton *>(QStringLiteral("send"));
        QVERIFY(field->text().isEmpty());
        // Sending while empty must only mark the field. The request total of 1 at the end shows
        // that this click sent nothing.
        send->click();
        QCOMPARE(field->errorText(), u"Campo obrigatório."_qs);
        QVERIFY(dialog->isVisible());

        field->setText(QStringLiteral("ana@varena.com.br"));
        send->click();
        QTRY_VERIFY(SnackBar::current(f.app.get()));
        QVERIFY(!dialog || !dialog->isVisible());
        SnackBar *snack = SnackBar::current(f.app.get());
        // Drops the "…" and compares the beginning: "Erro de conexão: …" becomes the prefix "Erro
        // de conexão: ".
        if (text.endsWith(u'…'))
            QVERIFY2(snack->text().startsWith(text.chopped(1)), qPrintable(snack->text()));
        else
            QCOMPARE(snack->text(), text);
        QCOMPARE(int(snack->kind()), kind);
        QCOMPARE(f.backend.requests().size(), status == 0 ? 0 : 1);
    }

    // The dialog goes with the form that opened it when the window crosses
    // the arrangements' width (nothing stays on the screen with a dead
    // "Enviar"); the new form's dialog sends.
    void forgotPasswordAfterTheArrangementChanged_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("wide to narrow") << 1600 << 800;
        QTest::newRow("narrow to wide") << 800 << 1600;
    }
    void forgotPasswordAfterTheArrangementChanged()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        LoginFixture f;
        QVERIFY(f.start(from));
        f.backend.on("POST", "/password-reset-request", FakeReply::json(200, R"({"message":"Enviamos as instruções."})"));
        // Used for the old form and the new one, so it asks for form() at each call. It returns
        // null when no dialog appeared, which the callers check.
        const auto openDialog = [&]() -> QDialog * {
            QTest::mouseClick(f.form()->forgotPasswordButton(), Qt::LeftButton);
            auto *dialog = f.app->findChild<QDialog *>(QStringLiteral("forgotPasswordDialog"));
            if (dialog)
                dialog->findChild<TextField *>(QStringLiteral("resetCredential"))->setText(u"ana@varena.com.br"_qs);
            return dialog;
        };
        // Both pointers clear themselves when their object is deleted, so the waits below prove
        // that the old form and its dialog are destroyed, not merely hidden.
        QPointer<LoginFormCard> first = f.form();
        QPointer<QDialog> dialog = openDialog();
        QVERIFY(dialog && dialog->isVisible());

        f.app->resize(to, 800);
        QTRY_VERIFY(!first);
        QTRY_VERIFY(!dialog);
        QVERIFY(f.app->findChildren<QWidget *>(QStringLiteral("dialogScrim")).isEmpty());
        // The old dialog was already filled in; going away with its form must not send it.
        QCOMPARE(f.backend.requests().size(), 0);

        // Awaits the new form in the other arrangement: compact for a target of 800, wide for
        // 1600.
        QTRY_VERIFY(f.form() && f.form()->isCompact() == (to < 1100));
        dialog = openDialog();
        QVERIFY(dialog && dialog->isVisible());
        dialog->findChild<QPushButton *>(QStringLiteral("send"))->click();
        QTRY_VERIFY(SnackBar::current(f.app.get()));
        QCOMPARE(SnackBar::current(f.app.get())->text(), u"Enviamos as instruções."_qs);
        QVERIFY(!dialog || !dialog->isVisible());
        // One request in all, sent by the new form's dialog.
        QCOMPARE(f.backend.requestCount("POST", "/password-reset-request"), 1);
    }

    void forgotPasswordDialogStartsEmptyEachTime()
    {
        LoginFixture f;
        QVERIFY(f.start());
        // The call returns while the dialog is open, so the test can fill and reject it. The
        // returned pointers are used instead of a search by name, so each check surely concerns
        // its own dialog.
        QDialog *first = f.form()->openForgotPasswordDialog();
        first->findChild<TextField *>(QStringLiteral("resetCredential"))->setText(QStringLiteral("ana"));
        first->reject();
        QDialog *second = f.form()->openForgotPasswordDialog();
        QVERIFY(second->findChild<TextField *>(QStringLiteral("resetCredential"))->text().isEmpty());
        second->reject();
    }

    void registrationIsPushedOnTop()
    {
        LoginFixture f;
        QVERIFY(f.start());
        QTest::mouseClick(f.form()->registerButton(), Qt::LeftButton);
        QVERIFY(qobject_cast<CadastroScreen *>(f.app->navigator()->top()));
        // Depth 2 means the login screen stays underneath and can be returned to, whereas a
        // sign-in replaces it and leaves a depth of 1.
        QCOMPARE(f.app->navigator()->depth(), 2);
    }
};

QTEST_MAIN(LoginScreenTest)
#include "test_login_screen.moc"
