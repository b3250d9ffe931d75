// The document loader without widgets: the states of a load, the failure as
// state and feedback, only the address set last landing, and a loader
// destroyed while its file is on the way.

#include "support/signed_in.h"

#include "controllers/document_loader.h"

#include <QTest>

namespace {

const QByteArray kPdf = QByteArrayLiteral("%PDF-1.4 ata");
const QByteArray kOtherPdf = QByteArrayLiteral("%PDF-1.7 escala");

struct Loader : SignedInProfile {
    NetworkWatch network;
    QList<DocumentLoader::State> states;
    QList<Feedback> messages;
    std::unique_ptr<DocumentLoader> loader = std::make_unique<DocumentLoader>();

    Loader()
    {
        stores.credentials->values.insert(QStringLiteral("jwt_token"), QStringLiteral("tok"));
        QObject::connect(loader.get(), &DocumentLoader::changed, [this] { states.append(loader->state()); });
        QObject::connect(loader.get(), &DocumentLoader::feedback, [this](const Feedback &m) { messages.append(m); });
    }
    bool start() { return backend.port() != 0 || backend.start(); }
    QString address(const QString &path) const { return backend.baseUrl() + path; }
};

} // namespace

class DocumentLoaderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadsTheFile()
    {
        Loader l;
        QVERIFY(l.start());
        l.backend.on("GET", QStringLiteral("/uploads/ata.pdf"), FakeReply::raw(200, kPdf, "application/pdf"));
        QCOMPARE(l.loader->state(), DocumentLoader::State::Idle);

        l.loader->load(QStringLiteral("uploads/ata.pdf"));
        QCOMPARE(l.loader->state(), DocumentLoader::State::Loading);
        QCOMPARE(l.loader->address(), QStringLiteral("uploads/ata.pdf"));
        QTRY_COMPARE(l.loader->state(), DocumentLoader::State::Loaded);
        QCOMPARE(l.loader->bytes(), kPdf);
        QCOMPARE(l.states, (QList{DocumentLoader::State::Loading, DocumentLoader::State::Loaded}));
        QVERIFY(l.messages.isEmpty());
        QCOMPARE(l.backend.lastRequest().header("authorization"), QByteArray("Bearer tok"));
    }

    void failureIsTheStateAndFeedback_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("textStart");
        QTest::newRow("status 404") << "/uploads/missing.pdf" << "Exception: Falha ao baixar o arquivo (status 404).";
        QTest::newRow("empty address") << "" << "Exception: Endereço de arquivo inválido.";
        QTest::newRow("no connection") << "http://127.0.0.1:<closed>/a.pdf" << "Connection refused";
    }
    void failureIsTheStateAndFeedback()
    {
        QFETCH(QString, address);
        QFETCH(QString, textStart);
        address.replace(QStringLiteral("<closed>"), QString::number(closedPort()));
        Loader l;
        QVERIFY(l.start());

        l.loader->load(address);
        QTRY_COMPARE(l.loader->state(), DocumentLoader::State::Failed);
        QVERIFY2(l.loader->error().startsWith(textStart), qPrintable(l.loader->error()));
        QVERIFY(l.loader->bytes().isEmpty());
        QCOMPARE(l.messages, QList<Feedback>{(Feedback{l.loader->error(), Feedback::Error})});

        // A new load clears the failure.
        l.backend.on("GET", QStringLiteral("/uploads/ata.pdf"), FakeReply::raw(200, kPdf, "application/pdf"));
        l.loader->load(QStringLiteral("/uploads/ata.pdf"));
        QCOMPARE(l.loader->state(), DocumentLoader::State::Loading);
        QVERIFY(l.loader->error().isEmpty());
        QTRY_COMPARE(l.loader->state(), DocumentLoader::State::Loaded);
    }

    // The first file arrives after the second address was set: it is dropped.
    void onlyTheAddressSetLastLands()
    {
        Loader l;
        QVERIFY(l.start());
        l.backend.on("GET", QStringLiteral("/uploads/old.pdf"), FakeReply::raw(200, kPdf, "application/pdf"));
        l.backend.on("GET", QStringLiteral("/uploads/new.pdf"), FakeReply::raw(200, kOtherPdf, "application/pdf"));
        l.backend.hold("GET", QStringLiteral("/uploads/old.pdf"));

        l.loader->load(l.address(QStringLiteral("/uploads/old.pdf")));
        QTRY_COMPARE(l.backend.heldCount(), 1);
        l.loader->load(l.address(QStringLiteral("/uploads/new.pdf")));
        QTRY_COMPARE(l.loader->state(), DocumentLoader::State::Loaded);
        l.backend.release();
        QTRY_VERIFY(l.network.idle());
        QCOMPARE(l.loader->bytes(), kOtherPdf);
        QCOMPARE(l.loader->address(), l.address(QStringLiteral("/uploads/new.pdf")));
        QCOMPARE(l.states,
                 (QList{DocumentLoader::State::Loading, DocumentLoader::State::Loading, DocumentLoader::State::Loaded}));
    }

    void destroyedWhileLoading()
    {
        Loader l;
        QVERIFY(l.start());
        l.backend.on("GET", QStringLiteral("/uploads/ata.pdf"), FakeReply::raw(200, kPdf, "application/pdf"));
        l.backend.hold("GET", QStringLiteral("/uploads/ata.pdf"));
        l.loader->load(QStringLiteral("/uploads/ata.pdf"));
        QTRY_COMPARE(l.backend.heldCount(), 1);
        l.loader.reset();
        l.backend.release();
        QTRY_VERIFY(l.network.idle());
        QCOMPARE(l.states, QList{DocumentLoader::State::Loading});
        QVERIFY(l.messages.isEmpty());
    }
};

QTEST_MAIN(DocumentLoaderTest)
#include "test_document_loader.moc"
