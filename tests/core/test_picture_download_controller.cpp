// Saving a picture without widgets: the offered name, what is said while
// and after it is written, and a file still written once nobody listens.

#include "support/fake_backend.h"
#include "support/network_watch.h"
#include "support/test_env.h"

#include "controllers/picture_download_controller.h"
#include "utils/file_address.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class PictureDownloadControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void suggestedFileName_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        QTest::newRow("backend path") << "http://h:1/uploads/medico_items/foto.png" << "foto.png";
        QTest::newRow("query left out") << "https://cdn.example/a/b.jpg?v=2" << "b.jpg";
        QTest::newRow("no last segment") << "https://cdn.example/" << "imagem.png";
        QTest::newRow("empty") << "" << "imagem.png";
    }
    void suggestedFileName()
    {
        QFETCH(QString, address);
        QFETCH(QString, name);
        QCOMPARE(PictureDownloadController::suggestedFileName(address), name);
    }

    // "Baixando imagem..." at once; a written file says nothing more, a
    // picture that is gone says why and writes nothing.
    void savesAndSays()
    {
        TestStores::install();
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("GET", u"/uploads/foto.png"_qs, FakeReply::raw(200, "PNGDATA", "image/png"));
        backend.on("GET", u"/uploads/sumiu.png"_qs, FakeReply::json(404, "{}"));
        NetworkWatch network;
        QTemporaryDir dir;
        PictureDownloadController download;
        QList<Feedback> messages;
        connect(&download, &PictureDownloadController::feedback, this, [&](const Feedback &m) { messages.append(m); });

        const QString saved = dir.filePath(u"salva.png"_qs);
        download.save(FileAddress::resolve(u"uploads/foto.png"_qs).toString(), saved);
        QCOMPARE(messages, (QList<Feedback>{{u"Baixando imagem..."_qs, Feedback::Info}}));
        QTRY_VERIFY(QFile::exists(saved) && network.idle());
        QCOMPARE(readAll(saved), QByteArray("PNGDATA"));
        QCOMPARE(messages.size(), 1);

        messages.clear();
        const QString missing = dir.filePath(u"sumiu.png"_qs);
        download.save(FileAddress::resolve(u"/uploads/sumiu.png"_qs).toString(), missing);
        QTRY_COMPARE(messages.size(), 2);
        QCOMPARE(messages.at(1).kind, Feedback::Error);
        QVERIFY2(messages.at(1).text.startsWith(u"Erro ao baixar a imagem: "_qs), qPrintable(messages.at(1).text));
        QVERIFY(!QFile::exists(missing));
    }

    // The viewer closed while the picture was on its way: the file is still
    // written, and nothing is said.
    void writesAfterItsViewerWent()
    {
        TestStores::install();
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("GET", u"/uploads/foto.png"_qs, FakeReply::raw(200, "PNGDATA", "image/png"));
        backend.hold("GET", u"/uploads/foto.png"_qs);
        NetworkWatch network;
        QTemporaryDir dir;
        auto download = std::make_unique<PictureDownloadController>();
        int said = 0;
        connect(download.get(), &PictureDownloadController::feedback, this, [&] { ++said; });
        const QString saved = dir.filePath(u"salva.png"_qs);
        download->save(FileAddress::resolve(u"uploads/foto.png"_qs).toString(), saved);
        QTRY_COMPARE(backend.heldCount(), 1);
        download.reset();
        backend.release();
        QTRY_VERIFY(QFile::exists(saved) && network.idle());
        QCOMPARE(readAll(saved), QByteArray("PNGDATA"));
        QCOMPARE(said, 1);
    }
};

QTEST_MAIN(PictureDownloadControllerTest)
#include "test_picture_download_controller.moc"
