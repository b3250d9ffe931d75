// The plan form's body and its save without widgets: the slug, the contact
// lists, the logo (typed, or a picked picture uploaded first), what an edit
// leaves out, and a refused save.

#include "support/signed_in.h"

#include "controllers/plans/convenio_form_controller.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Form = ConvenioFormController;

// The lists mix an empty entry, a real one and one of blanks only, to show which of them reach the
// body. The id is given as a user would type it, so the slug plano-ouro has to come from the
// controller.
ConvenioFormFields fields(const QString &id = QStringLiteral("Plano Ouro"))
{
    ConvenioFormFields f;
    f.id = id;
    f.name = QStringLiteral("Plano Ouro");
    f.phones = {QString(), QStringLiteral("123"), QStringLiteral("  ")};
    f.emails = {QString()};
    f.websites = {QStringLiteral("https://ouro.example")};
    f.footnote = QString();
    f.status = QStringLiteral("ativo");
    return f;
}

// The status is left unset on purpose of the tests below: initialStatus() must then give "ativo".
// The logo address is the one an edit has to send back when nobody touches it.
Convenio stored()
{
    Convenio plan{QStringLiteral("plano-ouro"), QStringLiteral("Plano Ouro")};
    plan.avatarUrl = QStringLiteral("uploads/convenios/ouro.png");
    return plan;
}

} // namespace

// Drives ConvenioFormController first through its static helpers, which need no backend, and then
// through submit() against a fake one. A submit with a picked picture makes two requests in order,
// the upload and then the plan, which carries the address the upload returned. The outcome arrives
// later as a signal: saved on success, feedback with an error otherwise. The spies are therefore
// created before submit(), and the checks wait on them.
class ConvenioFormControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void slugIsLowerCaseWithBlanksAsHyphens_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("slug");
        QTest::newRow("words") << "Plano Ouro" << "plano-ouro";
        // Each blank becomes its own hyphen, with no trimming and no merging: one leading, two
        // inner and one trailing blank give "-plano--ouro-".
        QTest::newRow("double and edge blanks") << " Plano  Ouro " << "-plano--ouro-";
        QTest::newRow("accents stay") << "Saúde Já" << "saúde-já";
        QTest::newRow("a slash is kept for the path to carry") << "a/b" << "a/b";
    }
    void slugIsLowerCaseWithBlanksAsHyphens()
    {
        QFETCH(QString, typed);
        QFETCH(QString, slug);
        QCOMPARE(Form::slugFor(typed), slug);
    }

    // The bodies are compared as dumped text, so the order of the keys counts as much as their
    // values. Of the three phones only the empty one is dropped and the two blanks stay; the
    // single empty email leaves an empty list, not a missing key.
    void bodyInTheBackendsOrder()
    {
        // Ordinary literals: moc misreads "#" and "//" inside raw ones.
        const QString common = QStringLiteral("{\"name\":\"Plano Ouro\",\"phone\":[\"123\",\"  \"],\"email\":[],"
                                              "\"website\":[\"https://ouro.example\"],\"footnote\":\"\",");
        // A logo address of blanks only is sent as null. Creating also appends the two colours and
        // the slug after the status.
        const Json created = Form::buildBody(fields(), QStringLiteral("  "), true);
        QCOMPARE(QString::fromStdString(created.dump()),
                 common + QStringLiteral("\"avatar_url\":null,\"status\":\"ativo\",\"avatar_color\":\"#E30613\","
                                         "\"initial_color\":\"#FFFFFF\",\"id\":\"plano-ouro\"}"));
        // The address is trimmed here, and an edit ends at the status, without colours or id.
        const Json edited = Form::buildBody(fields(), QStringLiteral(" uploads/a.png "), false);
        QCOMPARE(QString::fromStdString(edited.dump()),
                 common + QStringLiteral("\"avatar_url\":\"uploads/a.png\",\"status\":\"ativo\"}"));
    }

    void statusStartsOnTheStoredOneOrAtivo()
    {
        QCOMPARE(Form(std::nullopt).initialStatus(), QStringLiteral("ativo"));
        QCOMPARE(Form(stored()).initialStatus(), QStringLiteral("ativo"));
        // A stored "inativo" must be kept as the starting status and appear among the choices,
        // here after the other three, so that an edit can leave it as it is. "suspenso" adds
        // nothing to the standard list.
        Convenio odd = stored();
        odd.status = QStringLiteral("inativo");
        QCOMPARE(Form(odd).initialStatus(), QStringLiteral("inativo"));
        QCOMPARE(Form::statusChoices(odd.status),
                 (QStringList{"ativo", "suspenso", "restrito", "inativo"}));
        QCOMPARE(Form::statusChoices(QStringLiteral("suspenso")), Form::statuses);
    }

    void editingSendsToThePlansAddressWithoutTheCreationKeys()
    {
        SignedInProfile s;
        QVERIFY(s.start());
        s.backend.on("PUT", QStringLiteral("/api/convenios/plano-ouro"),
                     FakeReply::json(200, R"({"id":"plano-ouro","name":"Plano Ouro"})"));
        // Building the form from a stored plan is what makes submit() an edit: it uses PUT on the
        // stored slug, and the logo address starts as the plan's own.
        Form form(stored());
        QCOMPARE(form.logoAddress(), QStringLiteral("uploads/convenios/ouro.png"));
        QSignalSpy saved(&form, &Form::saved);
        form.submit(fields());
        // Checked before the event loop runs again, so the form must count as saving as soon as
        // submit() returns.
        QVERIFY(form.isSaving());
        QTRY_COMPARE(saved.size(), 1);
        QVERIFY(!form.isSaving());
        const Json body = parseJson(s.backend.lastRequest().body);
        // fields() sets no logo, so this address can only come from the form's own state.
        QCOMPARE(QString::fromStdString(body["avatar_url"].get<std::string>()), QStringLiteral("uploads/convenios/ouro.png"));
        for (const char *key : {"id", "avatar_color", "initial_color"})
            QVERIFY2(!body.contains(key), key);
    }

    void aPickedLogoIsUploadedUnlessAnAddressIsTypedAfter()
    {
        // Declared before the form, so the directory and the picture in it outlive the form that
        // uploads it.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logo.png"));
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(path));
        SignedInProfile s;
        QVERIFY(s.start());
        // The url in this reply must turn up as the plan's avatar_url below, which ties the second
        // request to the result of the first.
        s.backend.on("POST", QStringLiteral("/uploads/convenios"),
                     FakeReply::json(201, R"({"url":"uploads/convenios/logo-1.png"})"));
        s.backend.on("POST", QStringLiteral("/api/convenios"),
                     FakeReply::json(201, R"({"id":"plano-ouro","name":"Plano Ouro"})"));

        Form form(std::nullopt);
        QSignalSpy saved(&form, &Form::saved);
        // An address is set first so that picking a file can be seen to clear it: of the two logo
        // sources, the last one chosen holds.
        form.setLogoAddress(QStringLiteral("https://antes.example/a.png"));
        form.setPickedLogo(PickedFile::fromPath(path));
        QCOMPARE(form.logoAddress(), QString());
        form.submit(fields());
        QTRY_COMPARE(saved.size(), 1);
        QCOMPARE(s.backend.requestCount("POST", QStringLiteral("/uploads/convenios")), 1);
        // The last request is the plan's, because the upload has to be answered before its address
        // is known.
        QVERIFY(parseJson(s.backend.lastRequest().body)["avatar_url"] == Json("uploads/convenios/logo-1.png"));

        // Typing after picking: the typed address wins, nothing is uploaded.
        form.setPickedLogo(PickedFile::fromPath(path));
        // Setting an address drops the picked file. The upload count therefore stays at 1, the one
        // from the first save, while saved reaches 2.
        form.setLogoAddress(QStringLiteral("https://x.example/b.png"));
        QVERIFY(!form.pickedLogo());
        form.submit(fields());
        QTRY_COMPARE(saved.size(), 2);
        QCOMPARE(s.backend.requestCount("POST", QStringLiteral("/uploads/convenios")), 1);
        QVERIFY(parseJson(s.backend.lastRequest().body)["avatar_url"] == Json("https://x.example/b.png"));
    }

    void aFailedSaveKeepsTheFormAndSaysWhy_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("taken slug") << "/api/convenios" << 409 << QByteArray(R"({"message":"Já existe um convênio com este ID."})")
                                    << "Ocorreu um erro: Erro 409: Já existe um convênio com este ID.";
        QTest::newRow("refused without message") << "/api/convenios" << 400 << QByteArray("{}")
                                                 << "Ocorreu um erro: Erro 400: Falha ao criar convênio.";
        // An empty message means that the exact text is not compared; the row checks the common
        // prefix and that no plan was sent.
        QTest::newRow("upload refused") << "/uploads/convenios" << 500 << QByteArray("{}") << "";
    }
    void aFailedSaveKeepsTheFormAndSaysWhy()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString picture = dir.filePath(QStringLiteral("logo.png"));
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(picture));
        SignedInProfile s;
        QVERIFY(s.start());
        s.backend.on("POST", QStringLiteral("/uploads/convenios"), FakeReply::json(201, R"({"url":"uploads/x.png"})"));
        // In the upload row this path is the one answered 201 just above, so the test relies on
        // the later answer replacing the earlier.
        s.backend.on("POST", path, FakeReply::json(status, reply));
        Form form(std::nullopt);
        // Only the upload row picks a picture. The other rows go straight to the plan's request,
        // so their refusal comes from there.
        if (path.startsWith(QLatin1String("/uploads")))
            form.setPickedLogo(PickedFile::fromPath(picture));
        QSignalSpy said(&form, &Form::feedback);
        QSignalSpy saved(&form, &Form::saved);
        form.submit(fields());
        // Feedback marks the end of a failed save; only after it do a cleared isSaving() and an
        // empty saved spy mean anything.
        QTRY_COMPARE(said.size(), 1);
        QVERIFY(!form.isSaving());
        QCOMPARE(saved.size(), 0);
        const auto feedback = said.constFirst().constFirst().value<Feedback>();
        QCOMPARE(feedback.kind, Feedback::Error);
        QVERIFY2(feedback.text.startsWith(QLatin1String("Ocorreu um erro: ")), qPrintable(feedback.text));
        if (!message.isEmpty())
            QCOMPARE(feedback.text, message);
        else   // the plan is not sent after a failed upload
            QCOMPARE(s.backend.requestCount("POST", QStringLiteral("/api/convenios")), 0);
        // After a failed upload the picked file must still be there, so that the user can try
        // again without picking it anew. In the other rows none was picked and none may appear.
        QVERIFY(form.pickedLogo().has_value() == path.startsWith(QLatin1String("/uploads")));
    }
};

QTEST_MAIN(ConvenioFormControllerTest)
#include "test_convenio_form_controller.moc"
