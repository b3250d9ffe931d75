// Files the backend names, fetched and saved: the token only on the
// backend's own origin, only a 200 taken, a file written whole or not at all.

#include "support/signed_in.h"

#include "services/file_download_service.h"
#include "utils/api_constants.h"
#include "utils/errors.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kToken = QStringLiteral("tok-arquivos");
const QByteArray kPdf = QByteArrayLiteral("%PDF-1.4 conteúdo");

QString failureText(QCoro::Task<QByteArray> task)
{
    try {
        awaitTask(std::move(task));
    } catch (const std::exception &e) {
        return errorText(e);
    }
    return {};
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class FileDownloadServiceTest : public QObject, SignedInClient {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(signInClient(kToken)); }
    void cleanup() { backend.reset(); }

    void tokenGoesOnlyToTheBackendOrigin_data()
    {
        QTest::addColumn<bool>("onBackend");
        QTest::addColumn<bool>("relative");
        QTest::newRow("path on the backend") << true << true;
        QTest::newRow("full address on the backend") << true << false;
        QTest::newRow("another host") << false << false;
    }
    void tokenGoesOnlyToTheBackendOrigin()
    {
        QFETCH(bool, onBackend);
        QFETCH(bool, relative);
        FakeBackend other;
        QVERIFY(other.start());
        ApiConstants::setBaseUrl(backend->baseUrl());
        FakeBackend &server = onBackend ? *backend : other;
        server.on("GET", QStringLiteral("/uploads/ata.pdf"), FakeReply::raw(200, kPdf, "application/pdf"));
        const QString address = relative ? QStringLiteral("uploads/ata.pdf") : server.baseUrl() + "/uploads/ata.pdf";

        QCOMPARE(awaitTask(FileDownloadService::fetch(address)), kPdf);
        QCOMPARE(server.requests().size(), 1);
        const RecordedRequest &request = server.lastRequest();
        QCOMPARE(request.header("authorization"), onBackend ? "Bearer " + kToken.toUtf8() : QByteArray());
        QVERIFY(!request.headers.contains("content-type"));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("textStart");
        QTest::newRow("status 404") << "/uploads/missing.pdf" << "Exception: Falha ao baixar o arquivo (status 404).";
        QTest::newRow("status 201") << "/uploads/created.pdf" << "Exception: Falha ao baixar o arquivo (status 201).";
        QTest::newRow("empty address") << "  " << "Exception: Endereço de arquivo inválido.";
        QTest::newRow("no connection") << "http://127.0.0.1:<closed>/a.pdf" << "Connection refused";
    }
    void failures()
    {
        QFETCH(QString, address);
        QFETCH(QString, textStart);
        address.replace(QStringLiteral("<closed>"), QString::number(closedPort()));
        backend->on("GET", QStringLiteral("/uploads/created.pdf"), FakeReply::raw(201, kPdf, "application/pdf"));
        const QString text = failureText(FileDownloadService::fetch(address));
        QVERIFY2(text.startsWith(textStart), qPrintable(text));
    }

    // The file is replaced whole by a 200, and left as it was by a refusal.
    void savesTheFileWholeOrNotAtAll()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("ata.pdf"));
        backend->on("GET", QStringLiteral("/uploads/ata.pdf"), FakeReply::raw(200, kPdf, "application/pdf"));
        backend->on("GET", QStringLiteral("/uploads/gone.pdf"), FakeReply::raw(404, "{}", "application/json"));

        awaitTask(FileDownloadService::saveTo(QStringLiteral("/uploads/ata.pdf"), path));
        QCOMPARE(contentOf(path), kPdf);

        awaitFailure<PlainException>(FileDownloadService::saveTo(QStringLiteral("/uploads/gone.pdf"), path));
        QCOMPARE(contentOf(path), kPdf);

        const QString unwritable = folder.filePath(QStringLiteral("no/such/folder/ata.pdf"));
        awaitFailure<FileSystemException>(FileDownloadService::saveTo(QStringLiteral("/uploads/ata.pdf"), unwritable));
    }
};

QTEST_MAIN(FileDownloadServiceTest)
#include "test_file_download_service.moc"
