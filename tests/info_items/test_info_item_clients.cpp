// The clients of info items on the fake backend: the doctor's five item
// calls and the single doctor, the plan's two writes. Paths, forms and
// bodies as sent, statuses and messages, character sets, connection failures.

#include "support/await_task.h"
#include "support/client_contract.h"
#include "support/fake_backend.h"
#include "support/multipart.h"
#include "support/signed_in.h"
#include "support/test_env.h"

#include "services/api_exception.h"
#include "services/plans/convenio_details_service.h"
#include "services/doctors/medico_details_service.h"
#include "utils/api_constants.h"
#include "utils/errors.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// "name=value" per text field, "name<file (type)" for the file part.
QStringList formOf(const RecordedRequest &request)
{
    // Parts are listed in the order they were sent, so comparing this list with an expected one
    // also checks the order of the fields. A field with an empty value still gives an entry: an
    // empty title becomes "title=".
    QStringList out;
    for (const MultipartPart &part : parseMultipart(request)) {
        // A non-empty file name is what marks the file part. Its entry holds name, file name and
        // content type but not the bytes, so a test that compares forms does not check what was
        // read from the disk.
        if (part.fileName.isEmpty())
            out << part.name + QLatin1Char('=') + QString::fromUtf8(part.body);
        else
            out << QStringLiteral("%1<%2 (%3)").arg(part.name, part.fileName, QString::fromLatin1(part.contentType));
    }
    return out;
}

} // namespace

// SignedInClient supplies signInClient and the backend pointer. Because cleanup drops the backend
// after each test and init signs in again before the next, replies registered in one test and
// requests recorded there do not carry over.
class InfoItemClientsTest : public QObject, SignedInClient {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Filled once in initTestCase and then only read or copied. It refers to a file inside m_dir,
    // so it is usable as long as that directory object lives, which is as long as the test object
    // itself.
    PickedFile m_file;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString path = m_dir.filePath(u"exame.pdf"_qs);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The local QFile closes when initTestCase returns, which flushes these bytes to the disk
        // before a test uploads the file.
        file.write("%PDF-1.4");
        // The name the picker gives differs from the path: the part is named by the path.
        m_file = PickedFile{path, u"Exame escolhido.pdf"_qs, u"pdf"_qs};
    }
    void init()
    {
        // A failed check in init makes Qt Test skip the test function, so a test does not run
        // against a client that is not signed in. The token given here is the one the "Bearer tok"
        // checks expect.
        QVERIFY(signInClient(u"tok"_qs));
    }
    void cleanup() { backend.reset(); }

    void doctorItemsInReplyOrder()
    {
        // The first entry has order 5 and the second order 1. The test expects id 30 to stay in
        // front, so the client must keep the sequence of the reply and not sort by the order
        // field. The first entry also lacks a title, which must not make the list fail.
        backend->on("GET", u"/api/medicos/12/items"_qs,
                    FakeReply::json(200, R"([{"id": 30, "type": "pdf", "order": 5}, {"id": 7, "type": "text", "title": "A", "order": 1}])"));
        backend->on("GET", u"/api/medicos/13/items"_qs, FakeReply::json(200, "[]"));
        // An object instead of an array is a decoding failure even with status 200, whereas the
        // empty array for doctor 13 is a valid, empty result.
        backend->on("GET", u"/api/medicos/14/items"_qs, FakeReply::json(200, R"({"items": []})"));
        const MedicoDetailsService service;
        const QList<InfoItem> items = awaitTask(service.getMedicoItems(12));
        QCOMPARE(items.size(), 2);
        QCOMPARE(InfoItems::id(items.at(0)), std::optional<qint64>(30));
        QCOMPARE(InfoItems::title(items.at(1)), std::optional<QString>(u"A"_qs));
        QCOMPARE(backend->lastRequest().header("authorization"), QByteArray("Bearer tok"));
        QVERIFY(awaitTask(service.getMedicoItems(13)).isEmpty());
        awaitFailure<DecodingError>(service.getMedicoItems(14));
    }

    void charsets_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        // The two accented letters take one byte each in ISO-8859-1 and two each in UTF-8, so this
        // word is 10 bytes in the first row and 12 in the others. Decoding with the wrong
        // character set would change the title and fail the comparison.
        const QString text = u"Orientação"_qs;
        const QByteArray json = "[{\"id\": 1, \"type\": \"text\", \"title\": \"";
        QTest::newRow("declared ISO-8859-1") << QByteArray("application/json; charset=ISO-8859-1")
                                             << json + text.toLatin1() + "\"}]";
        QTest::newRow("declared UTF-8") << QByteArray("application/json; charset=utf-8") << json + text.toUtf8() + "\"}]";
        QTest::newRow("JSON without charset is UTF-8") << QByteArray("application/json") << json + text.toUtf8() + "\"}]";
    }
    void charsets()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        backend->on("GET", u"/api/medicos/1/items"_qs, FakeReply::raw(200, body, contentType));
        // The doctor's reply is the same on each row: UTF-8 bytes with no charset declared. It
        // checks that the single-doctor call follows the same default as the item list.
        backend->on("GET", u"/api/medico/1"_qs,
                    FakeReply::raw(200, R"({"id": 1, "name": "Conceição", "initials": "C", "specialty": "S", "crm": "1", "unit": "Centro", "specialties": []})",
                                   "application/json"));
        const MedicoDetailsService service;
        QCOMPARE(InfoItems::title(awaitTask(service.getMedicoItems(1)).constFirst()), std::optional<QString>(u"Orientação"_qs));
        QCOMPARE(awaitTask(service.getMedicoById(1)).name, u"Conceição"_qs);
        QCOMPARE(backend->lastRequest().path, u"/api/medico/1"_qs);   // singular
    }

    // The content argument is "Texto" on each row, but only the text row sends it. For image and
    // pdf the title "Laudo" takes its place in the content field and no title field is sent.
    void doctorForms_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("form");
        QTest::newRow("text, empty title") << "text" << false << ""
                                           << QStringList{u"type=text"_qs, u"order=999"_qs, u"title="_qs, u"content=Texto"_qs};
        // The file part is expected as application/octet-stream although the file ends in .pdf, so
        // the type is not derived from the extension.
        QTest::newRow("image: title as content, no title, the file")
            << "image" << true << "Laudo"
            << QStringList{u"type=image"_qs, u"order=999"_qs, u"content=Laudo"_qs, u"file<exame.pdf (application/octet-stream)"_qs};
        QTest::newRow("pdf without a file") << "pdf" << false << "Laudo"
                                            << QStringList{u"type=pdf"_qs, u"order=999"_qs, u"content=Laudo"_qs};
    }
    void doctorForms()
    {
        QFETCH(QString, type);
        QFETCH(bool, withFile);
        QFETCH(QString, title);
        QFETCH(QStringList, form);
        // The id 40 appears only in this reply, so finding it in the returned item shows that the
        // result is decoded from the reply and not built from the arguments.
        backend->on("POST", u"/api/medicos/12/items"_qs, FakeReply::json(201, R"({"id": 40, "type": "x"})"));
        const MedicoDetailsService service;
        const InfoItem created = awaitTask(service.addMedicoItem(
            12, type, u"Texto"_qs, withFile ? std::optional<PickedFile>(m_file) : std::nullopt, title));
        QCOMPARE(InfoItems::id(created), std::optional<qint64>(40));
        const RecordedRequest &sent = backend->lastRequest();
        QCOMPARE(formOf(sent), form);
        // Only the start is compared because the boundary that follows is chosen by the sender.
        // The header has to carry it, or the parts could not be told apart.
        QVERIFY(sent.header("content-type").startsWith("multipart/form-data; boundary="));
        QCOMPARE(sent.header("authorization"), QByteArray("Bearer tok"));
    }

    void planForms()
    {
        // The slash inside the slug must travel as %2F. Left as it is, "bradesco/saude" would
        // become two path segments and the request would miss this route.
        backend->on("POST", u"/api/convenios/bradesco%2Fsaude/items"_qs, FakeReply::json(201, R"({"id": 9})"));
        const ConvenioDetailsService service;
        awaitTask(service.addConvenioItem(u"bradesco/saude"_qs, u"pdf"_qs, u"Texto"_qs, m_file, u"Tabela"_qs));
        QCOMPARE(formOf(backend->lastRequest()),
                 (QStringList{u"type=pdf"_qs, u"order=999"_qs, u"title=Tabela"_qs, u"content=Texto"_qs,
                              u"file<exame.pdf (application/octet-stream)"_qs}));
        // The same file is passed again, but for a text item it must be left out of the form. The
        // empty title is still sent as a field.
        awaitTask(service.addConvenioItem(u"bradesco/saude"_qs, u"text"_qs, u"Texto"_qs, m_file, u""_qs));
        QCOMPARE(formOf(backend->lastRequest()),
                 (QStringList{u"type=text"_qs, u"order=999"_qs, u"title="_qs, u"content=Texto"_qs}));
        QCOMPARE(backend->lastRequest().path, u"/api/convenios/bradesco%2Fsaude/items"_qs);
    }

    // The last column is the whole exchange in order, joined with " ; ". It therefore fixes which
    // calls are made, their sequence and the JSON of the PUT, including the absence of a content
    // key when none is given.
    void updateBodies_data()
    {
        QTest::addColumn<bool>("doctor");
        QTest::addColumn<QString>("content");   // "-" for none
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QString>("requests");
        QTest::newRow("doctor, title only") << true << "-" << false << R"(PUT /api/medicos/items/5 {"title":"T"})";
        QTest::newRow("doctor, content") << true << "novo" << false
                                         << R"(PUT /api/medicos/items/5 {"title":"T","content":"novo"})";
        // The old address is passed as content together with a new file. The upload must come
        // first, because the address in its reply is what the PUT sends in place of "/old.pdf".
        QTest::newRow("doctor, new file replaces the content")
            << true << "/old.pdf" << true
            << R"(POST /uploads/medico_items ; PUT /api/medicos/items/5 {"title":"T","content":"/uploads/medico_items/x.pdf"})";
        QTest::newRow("plan, title only") << false << "-" << false << R"(PUT /api/convenios/items/5 {"title":"T"})";
        QTest::newRow("plan, new file") << false << "/old.pdf" << true
            << R"(POST /uploads/convenio_items ; PUT /api/convenios/items/5 {"title":"T","content":"/uploads/convenio_items/x.pdf"})";
    }
    void updateBodies()
    {
        QFETCH(bool, doctor);
        QFETCH(QString, content);
        QFETCH(bool, withFile);
        QFETCH(QString, requests);
        // Replies for doctor and plan are both registered on each row, so a call to the wrong side
        // shows up as a different line in the recorded requests.
        backend->on("PUT", u"/api/medicos/items/5"_qs, FakeReply::json(200, "{}"));
        backend->on("PUT", u"/api/convenios/items/5"_qs, FakeReply::json(200, "{}"));
        backend->on("POST", u"/uploads/medico_items"_qs, FakeReply::json(201, R"({"url": "/uploads/medico_items/x.pdf"})"));
        backend->on("POST", u"/uploads/convenio_items"_qs, FakeReply::json(201, R"({"url": "/uploads/convenio_items/x.pdf"})"));
        // No content and empty content are different arguments, so the table needs a marker for
        // the first. "-" becomes nullopt, and other values are passed on as they are.
        const std::optional<QString> given = content == u"-"_qs ? std::nullopt : std::optional<QString>(content);
        const std::optional<PickedFile> file = withFile ? std::optional<PickedFile>(m_file) : std::nullopt;
        if (doctor)
            awaitTask(MedicoDetailsService().updateMedicoItem(5, given, file, u"T"_qs));
        else
            awaitTask(ConvenioDetailsService().updateConvenioItem(5, given, file, u"T"_qs));
        // The body is written out for PUT only. An upload is multipart, so its line stops at
        // method and path, which gives for instance "POST /uploads/medico_items".
        QStringList lines;
        for (const RecordedRequest &r : backend->requests())
            lines << QString::fromLatin1(r.method) + u" "_qs + r.path
                    + (r.method == "PUT" ? u" "_qs + QString::fromUtf8(r.body) : QString());
        QCOMPARE(lines.join(u" ; "_qs), requests);
    }

    void failedUploadSendsNoPut()
    {
        // The PUT needs the address that the upload returns. When the upload is refused, the
        // update must end there and leave the stored item as it was, for doctor and plan alike.
        backend->on("POST", u"/uploads/medico_items"_qs, FakeReply::json(413, R"({"message": "grande"})"));
        backend->on("POST", u"/uploads/convenio_items"_qs, FakeReply::json(413, R"({"message": "grande"})"));
        const ApiException e = awaitFailure<ApiException>(MedicoDetailsService().updateMedicoItem(5, u"c"_qs, m_file, u"T"_qs));
        QVERIFY(e.message().startsWith(u"Falha no upload do arquivo: "_qs));
        awaitFailure<ApiException>(ConvenioDetailsService().updateConvenioItem(5, u"c"_qs, m_file, u"T"_qs));
        for (const RecordedRequest &r : backend->requests())
            QCOMPARE(r.method, QByteArray("POST"));
    }

    void reorderBody()
    {
        backend->on("POST", u"/api/medicos/items/reorder"_qs, FakeReply::json(200, "{}"));
        // The pairs are item id and new position. 9 comes before 5 in the expected body, so the
        // keys, which JSON requires to be strings, must keep the order of the list and not be
        // sorted.
        awaitTask(MedicoDetailsService().updateItemsOrder({{9, 0}, {5, 1}}));
        QCOMPARE(backend->lastRequest().body, QByteArray(R"({"order":{"9":0,"5":1}})"));

        // A refusal carries the reply's body as it came.
        backend->on("POST", u"/api/medicos/items/reorder"_qs,
                    FakeReply::raw(400, "Posição inválida: 7", "text/plain; charset=utf-8"));
        // Registering the same method and path again makes the later reply count. The position -1
        // is sent as given, since the failure expected here comes from the backend's 400 and not
        // from a check in the client.
        const ApiException e = awaitFailure<ApiException>(MedicoDetailsService().updateItemsOrder({{7, -1}}));
        QCOMPARE(e.toString(), u"Erro 400: Falha ao reordenar os itens: Posição inválida: 7"_qs);
    }

    // The JSON calls against the shared contract: accepted, refusals with and
    // without a message, another success status, no connection, dropped.
    void contract_data() { Contract::addRows(operations(), {204, 404, 500}); }
    // Rows and run both use operations(), so a call added to that list is covered by both steps.
    // The token has to match the one init signs in with.
    void contract() { Contract::run(operations(), *backend, u"tok"_qs); }

    // The two multipart adds: the doctor's fixed text, the plan's message.
    void addRefusals_data()
    {
        // The doctor's add ignores a message in the reply and uses its fixed text, while the
        // plan's add prefers the message and falls back to that text when there is none. The first
        // row shows that 200 is a failure even with a usable item in the body: the add expects
        // 201.
        QTest::addColumn<bool>("doctor");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("doctor, 200") << true << 200 << QByteArray(R"({"id":1})") << "Erro 200: Falha ao adicionar item.";
        QTest::newRow("doctor, 400 with message") << true << 400 << QByteArray(R"({"message":"x"})")
                                                  << "Erro 400: Falha ao adicionar item.";
        QTest::newRow("plan, 403 with message") << false << 403 << QByteArray(R"({"message":"Acesso negado."})")
                                                << "Erro 403: Acesso negado.";
        QTest::newRow("plan, 500 without message") << false << 500 << QByteArray("{}") << "Erro 500: Falha ao adicionar item.";
    }
    void addRefusals()
    {
        QFETCH(bool, doctor);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        backend->on("POST", u"/api/medicos/3/items"_qs, FakeReply::json(status, body));
        backend->on("POST", u"/api/convenios/amil/items"_qs, FakeReply::json(status, body));
        const ApiException e = awaitFailure<ApiException>(addItem(doctor));
        QCOMPARE(e.toString(), text);
        QCOMPARE(e.statusCode(), std::optional<int>(status));
    }

    void addWithoutConnection()
    {
        // Nothing listens on this port, so no reply arrives and there is no status to report. That
        // is why a ClientException is expected here and not an ApiException. The address has to be
        // set after init has signed in and before the tasks are created.
        ApiConstants::setBaseUrl(u"http://127.0.0.1:%1"_qs.arg(closedPort()));
        awaitFailure<ClientException>(addItem(true));
        awaitFailure<ClientException>(addItem(false));
    }

private:
    // The two adds are wrapped in discard so that both branches return the same Task<void>. The
    // service is a temporary that is gone when this function returns, so the returned task must be
    // able to finish without it.
    static QCoro::Task<void> addItem(bool doctor)
    {
        if (doctor)
            return Contract::discard(MedicoDetailsService().addMedicoItem(3, u"text"_qs, u"c"_qs, std::nullopt, u"t"_qs));
        return Contract::discard(
            ConvenioDetailsService().addConvenioItem(u"amil"_qs, u"text"_qs, u"c"_qs, std::nullopt, u"t"_qs));
    }

    static const QList<Contract::Operation> &operations()
    {
        using Contract::discard;
        using Contract::fixed;
        // The list is built on the first call and kept for the rest of the run, so the returned
        // reference stays valid. Each call is held in a lambda, which means that a request is sent
        // when the lambda runs and not when the list is built. Reads expect an empty request body.
        static const QList<Contract::Operation> list = {
            {"getMedicoItems", [] { return discard(MedicoDetailsService().getMedicoItems(3)); }, "GET",
             u"/api/medicos/3/items"_qs, QString(), 200, "[]", "", fixed(u"Falha ao carregar itens do médico."_qs)},
            {"updateMedicoItem", [] { return MedicoDetailsService().updateMedicoItem(3, u"c"_qs, std::nullopt, u"t"_qs); },
             "PUT", u"/api/medicos/items/3"_qs, QString(), 200, "{}", R"({"title":"t","content":"c"})",
             fixed(u"Falha ao atualizar item"_qs)},
            {"deleteMedicoItem", [] { return MedicoDetailsService().deleteMedicoItem(3); }, "DELETE",
             u"/api/medicos/items/3"_qs, QString(), 200, "{}", "", fixed(u"Falha ao excluir item"_qs)},
            {"updateItemsOrder", [] { return MedicoDetailsService().updateItemsOrder({{3, 0}}); }, "POST",
             u"/api/medicos/items/reorder"_qs, QString(), 200, "{}", R"({"order":{"3":0}})",
             // The body follows the text (a 204 has none): checked in reorderBody.
             Contract::always(Contract::Failure::startingWith<ApiException>(u"Falha ao reordenar os itens: "_qs,
                                                                           Contract::Failure::Status::OfReply))},
            {"getMedicoById", [] { return discard(MedicoDetailsService().getMedicoById(3)); }, "GET", u"/api/medico/3"_qs,
             QString(), 200, R"({"id":3,"name":"A","initials":"A","specialty":"S","crm":"1","unit":"U","specialties":[]})",
             "", fixed(u"Falha ao carregar dados do médico."_qs)},
            {"updateConvenioItem",
             [] { return ConvenioDetailsService().updateConvenioItem(3, u"c"_qs, std::nullopt, u"t"_qs); }, "PUT",
             u"/api/convenios/items/3"_qs, QString(), 200, "{}", R"({"title":"t","content":"c"})",
             fixed(u"Falha ao atualizar item"_qs)},
        };
        return list;
    }
};

// The clients need an event loop for their network replies but no windows, so the guiless main is
// enough. The moc include below is required because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(InfoItemClientsTest)
#include "test_info_item_clients.moc"
