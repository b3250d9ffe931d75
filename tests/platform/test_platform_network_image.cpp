/*
 * Drives the image loader, its disk cache and the image label against local fake HTTP servers,
 * then compares the recorded requests with the pictures, errors and label states that come out.
 * Around each data row, init() builds a new network manager, empties the memory cache and starts
 * two servers. A test registers its replies first, starts a load, then either awaits the task or
 * polls the label while the event loop runs. The loader has only static entry points, so the tests
 * share its memory cache and the manager registered with Platform, which is why both are reset
 * between cases.
 */
#include "support/await_task.h"
#include "support/fake_backend.h"
#include "support/pictures.h"
#include "support/test_env.h"

#include "widgets/common/network_image_label.h"
#include "platform/network_image_loader.h"
#include "utils/errors.h"
#include "services/http_client.h"
#include "utils/api_constants.h"
#include "utils/file_address.h"

#include <QAbstractNetworkCache>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtMath>

namespace {

// Encodes a real picture, so the loader's decoding runs too and a test can tell pictures apart by
// size after the round trip.
FakeReply png(QSize size, QColor color = Qt::red)
{
    return FakeReply::raw(200, TestPictures::png(size, color, QImage::Format_ARGB32), QByteArrayLiteral("image/png"));
}

// Matches on the path alone, whatever the method, so one resource can be counted in a log that
// also holds requests for others.
int countPath(const FakeBackend &backend, const QString &path)
{
    int n = 0;
    for (const RecordedRequest &r : backend.requests())
        n += r.path == path ? 1 : 0;
    return n;
}

} // namespace

class NetworkImageTest : public QObject {
    Q_OBJECT

private:
    TestStores stores{};
    std::unique_ptr<FakeBackend> backend;
    // A second server, so its address is an origin other than the backend's.
    std::unique_ptr<FakeBackend> otherHost;
    // Owned here; Platform gets a plain pointer, which cleanup() takes back before the manager
    // goes.
    std::unique_ptr<QNetworkAccessManager> manager;

private Q_SLOTS:
    void init()
    {
        stores = TestStores::install();
        stores.credentials->values.insert(QStringLiteral("jwt_token"), QStringLiteral("token-secreto"));
        // A fresh manager per case, so no case sees another's disk cache.
        manager = std::make_unique<QNetworkAccessManager>();
        Platform::setNetwork(manager.get());
        NetworkImageLoader::clearMemoryCache();
        otherHost = std::make_unique<FakeBackend>();
        // This server starts first because the last one started gives the backend address, and
        // that must be the other one. A failed QVERIFY here also keeps Qt from running the case.
        QVERIFY(otherHost->start());
        backend = std::make_unique<FakeBackend>();
        QVERIFY(backend->start());   // the backend's address is this one's
    }
    void cleanup()
    {
        backend.reset();
        otherHost.reset();
        // Unset before the manager is destroyed, so Platform is not left with a dangling pointer.
        Platform::setNetwork(nullptr);
        manager.reset();
    }

    void resolvesAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");   // "<base>" stands for the backend's base address
        QTest::newRow("absolute path") << "/uploads/profile_pics/7.png" << "<base>/uploads/profile_pics/7.png";
        QTest::newRow("path without slash") << "uploads/convenios/logo.png" << "<base>/uploads/convenios/logo.png";
        QTest::newRow("surrounding spaces") << "  /uploads/a.png " << "<base>/uploads/a.png";
        QTest::newRow("https elsewhere") << "https://cdn.example.com/a.png" << "https://cdn.example.com/a.png";
        QTest::newRow("http in capitals") << "HTTP://cdn.example.com/a.png" << "http://cdn.example.com/a.png";
        // The text already starts with a slash, so it is appended to the base unchanged. Its
        // double slash ends up in the path and cannot name a host.
        QTest::newRow("host-relative stays on the backend") << "//evil.example/a.png" << "<base>//evil.example/a.png";
        QTest::newRow("other scheme stays on the backend") << "file:///etc/passwd" << "<base>/file:///etc/passwd";
        // Empty input gives an empty URL and not the bare base address.
        QTest::newRow("empty") << "" << "";
    }
    void resolvesAddresses()
    {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        // Qt calls the data function before init(), when this case's server has no address yet, so
        // the rows carry a marker that is filled in here.
        expected.replace(QStringLiteral("<base>"), ApiConstants::baseUrl());
        const QUrl resolved = NetworkImageLoader::resolve(address);
        QCOMPARE(resolved.toString(), expected);
        // Equal text does not show which host the URL parser saw, so rows under the base are also
        // checked by origin.
        if (expected.startsWith(ApiConstants::baseUrl()))
            QVERIFY(Http::isBackendOrigin(resolved));
    }

    // An address a person typed is fetched only when it is one: an absolute
    // http(s) address with a host, or a path on the backend as its uploads
    // give them; any other text is none, and a label given it fails at once
    // without a request.
    void typedAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");   // "" for no address
        // The blanks around the address are trimmed, and toString() gives the accented letters
        // back readable.
        QTest::newRow("https") << " https://cdn.example.com/ação.png " << "https://cdn.example.com/ação.png";
        QTest::newRow("http in capitals") << "HTTP://cdn.example.com/a.png" << "http://cdn.example.com/a.png";
        QTest::newRow("a path on the backend") << "/uploads/noticias/a.png" << "<base>/uploads/noticias/a.png";
        QTest::newRow("an upload without its slash") << "uploads/convenios/b.png" << "<base>/uploads/convenios/b.png";
        QTest::newRow("words") << "Conteúdo com ação" << "";
        QTest::newRow("a path with a blank") << "/uploads/minha foto.png" << "";
        QTest::newRow("a file name") << "foto.png" << "";
        QTest::newRow("a host without its scheme") << "www.example.com/a.png" << "";
        QTest::newRow("http without a host") << "https:///a.png" << "";
        // Stricter than resolve(), which puts this same text under the backend's base address.
        QTest::newRow("another scheme") << "file:///etc/passwd" << "";
        QTest::newRow("host-relative") << "//evil.example/a.png" << "";
        QTest::newRow("blank") << "   " << "";
    }
    void typedAddresses()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        expected.replace(QStringLiteral("<base>"), ApiConstants::baseUrl());
        const std::optional<QUrl> url = FileAddress::typed(text);
        // No address compares as an empty string, which is how the rows write it.
        QCOMPARE(url ? url->toString() : QString(), expected);
        // The row of blanks is left out, since this part is about text that was typed and refused.
        // The label must be in Failed as soon as the setter returns, before the event loop runs.
        if (expected.isEmpty() && !text.trimmed().isEmpty()) {
            const qsizetype before = backend->requests().size();
            NetworkImageLabel label;
            label.setTypedAddress(text);
            QCOMPARE(label.state(), NetworkImageLabel::State::Failed);
            QVERIFY(label.isNotAnAddress());
            // A request would reach the server only once the event loop runs, so comparing the
            // counts without this wait would prove nothing.
            QTest::qWait(50);
            QCOMPARE(backend->requests().size(), before);
        }
    }

    void tokenGoesOnlyToTheBackendOrigin_data()
    {
        // Three of the four combinations are used: a relative address always resolves to the
        // backend, so it cannot name another host.
        QTest::addColumn<bool>("onBackend");
        QTest::addColumn<bool>("relative");
        QTest::newRow("relative path on the backend") << true << true;
        QTest::newRow("full address on the backend") << true << false;
        QTest::newRow("another host") << false << false;
    }
    void tokenGoesOnlyToTheBackendOrigin()
    {
        QFETCH(bool, onBackend);
        QFETCH(bool, relative);
        FakeBackend &server = onBackend ? *backend : *otherHost;
        // Either server answers the same path with the same picture, so only the origin can make
        // the header differ.
        server.on("GET", QStringLiteral("/uploads/a.png"), png({4, 3}));
        const QString address = relative ? QStringLiteral("/uploads/a.png") : server.baseUrl() + "/uploads/a.png";

        const QImage image = awaitTask(NetworkImageLoader::load(address));
        QCOMPARE(image.size(), QSize(4, 3));
        QCOMPARE(server.requests().size(), 1);
        // The other host must still deliver the picture; only the header is missing there, which
        // reads as an empty value.
        QCOMPARE(server.lastRequest().header("authorization"),
                 onBackend ? QByteArrayLiteral("Bearer token-secreto") : QByteArray());
    }

    void withoutATokenNoAuthorizationIsSent()
    {
        // init() has already stored a token, so this checks that the header follows the store as
        // it is when the load starts.
        stores.credentials->values.clear();
        backend->on("GET", QStringLiteral("/uploads/a.png"), png({2, 2}));
        awaitTask(NetworkImageLoader::load(QStringLiteral("/uploads/a.png")));
        // Looks for the header itself, because one sent with an empty value would pass a
        // comparison with an empty string.
        QVERIFY(!backend->lastRequest().headers.contains("authorization"));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("textStart");
        // No reply is registered for this path; the fake backend then answers 404.
        QTest::newRow("status 404") << "/uploads/missing.png" << "Exception: Falha ao carregar a imagem (status 404).";
        QTest::newRow("not a picture") << "/uploads/page.png" << "o conteúdo recebido não é uma imagem";
        QTest::newRow("no connection") << "http://127.0.0.1:<closed>/a.png" << "Connection refused";
        QTest::newRow("empty address") << "" << "Exception: Endereço de imagem inválido.";
    }
    void failures()
    {
        QFETCH(QString, address);
        QFETCH(QString, textStart);
        // Only the connection row holds the marker; the other addresses pass through unchanged.
        address.replace(QStringLiteral("<closed>"), QString::number(closedPort()));
        backend->on("GET", QStringLiteral("/uploads/page.png"),
                    FakeReply::raw(200, "<html>erro</html>", "text/html"));
        QString text;
        try {
            awaitTask(NetworkImageLoader::load(address));
        } catch (const std::exception &e) {
            text = errorText(e);
        }
        // If the load does not throw, text stays empty and this fails as well, so no separate
        // check for the exception is needed.
        QVERIFY2(text.startsWith(textStart), qPrintable(text));
        // A failure must not be remembered as a picture, or a later load could be answered with
        // it.
        QVERIFY(!NetworkImageLoader::cached(address));
    }

    // A picture from the network reports its bytes as they come; the last
    // report is the whole picture.
    void progressFollowsTheDownload()
    {
        const QByteArray bytes = TestPictures::png({64, 64}, Qt::blue, QImage::Format_ARGB32);
        backend->on("GET", QStringLiteral("/uploads/a.png"), FakeReply::raw(200, bytes, "image/png"));
        QList<std::pair<qint64, qint64>> reports;
        // The callback may hold a reference to the local list because awaitTask returns only after
        // the load has ended.
        awaitTask(NetworkImageLoader::load(QStringLiteral("/uploads/a.png"),
                                           [&reports](qint64 received, qint64 total) { reports.append({received, total}); }));
        QVERIFY(!reports.isEmpty());
        // Both numbers count encoded bytes, not pixels, so they are compared with the size of the
        // PNG data.
        QCOMPARE(reports.constLast(), (std::pair<qint64, qint64>(bytes.size(), bytes.size())));
    }

    void picturesAreKeptInMemoryForTheRun()
    {
        backend->on("GET", QStringLiteral("/uploads/a.png"), png({5, 5}));
        awaitTask(NetworkImageLoader::load(QStringLiteral("/uploads/a.png")));
        // The same picture under its full address is the same URL.
        const QImage again = awaitTask(NetworkImageLoader::load(backend->baseUrl() + "/uploads/a.png"));
        QCOMPARE(again.size(), QSize(5, 5));
        // Still one request after two loads, so the second was answered from memory.
        QCOMPARE(backend->requests().size(), 1);
        // A third spelling, without the slash, finds the same entry: the key is the resolved URL
        // and not the text given.
        QVERIFY(NetworkImageLoader::cached(QStringLiteral("uploads/a.png")));
    }

    // Decoded at the smallest size that covers the size shown, proportions
    // kept, never enlarged.
    void decodedSizeCoversWhatIsShown_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<QSize>("decoded");
        // The larger of the two ratios wins: 40/400 is 0.1 and 40/200 is 0.2, so 0.2 gives 80x40
        // and both sides cover the box.
        QTest::newRow("wide, smaller box") << QSize(400, 200) << QSize(40, 40) << QSize(80, 40);
        // Here the width decides: 100/300 is larger than 50/900, and a third of 300x900 is
        // 100x300.
        QTest::newRow("tall, smaller box") << QSize(300, 900) << QSize(100, 50) << QSize(100, 300);
        QTest::newRow("smaller than the box") << QSize(30, 30) << QSize(40, 40) << QSize(30, 30);
        // The height would need a factor of 5, and enlarging is ruled out, so the picture keeps
        // its full width although that is far over 50.
        QTest::newRow("one side already short") << QSize(1000, 10) << QSize(50, 50) << QSize(1000, 10);
        // A default QSize is invalid (-1x-1) and means no limit.
        QTest::newRow("no size shown") << QSize(400, 200) << QSize() << QSize(400, 200);
    }
    void decodedSizeCoversWhatIsShown()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, shown);
        QFETCH(QSize, decoded);
        QCOMPARE(NetworkImageLoader::decodedSize(size, shown), decoded);
    }

    // A label of fixed size gets the picture at that size, kept apart from
    // the picture at its own size.
    void aFixedLabelGetsThePictureAtItsSize()
    {
        backend->on("GET", QStringLiteral("/uploads/wide.png"), png({400, 200}));
        NetworkImageLabel label;
        // Fixed before the address is set, so the size is known when the load starts.
        label.setFixedSize(40, 40);
        label.setAddress(QStringLiteral("/uploads/wide.png"));
        QTRY_COMPARE(label.state(), NetworkImageLabel::State::Loaded);
        const qreal ratio = label.devicePixelRatioF();
        // Covering 40x40 takes 80x40 in logical pixels, and the screen's ratio scales that: at 1.5
        // the picture is 120x60.
        QCOMPARE(label.image().size(), QSize(qCeil(80 * ratio), qCeil(40 * ratio)));
        QCOMPARE(label.image().pixelColor(0, 0), QColor(Qt::red));
        // A lookup without a size means the whole picture, so the reduced copy must not be
        // returned for it.
        QVERIFY(!NetworkImageLoader::cached(QStringLiteral("/uploads/wide.png")));

        const QImage whole = awaitTask(NetworkImageLoader::load(QStringLiteral("/uploads/wide.png")));
        QCOMPARE(whole.size(), QSize(400, 200));
        QVERIFY(NetworkImageLoader::cached(QStringLiteral("/uploads/wide.png")));
    }

    void diskCacheKeepsPicturesButNeverOtherReplies()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        NetworkImageLoader::installDiskCache(folder.path());
        // The cache is installed on the manager that init() registered, so replies to any code
        // using that manager pass through it.
        QAbstractNetworkCache *cache = manager->cache();
        QVERIFY(cache);

        backend->on("GET", QStringLiteral("/uploads/a.png"), png({6, 6}));
        backend->on("GET", QStringLiteral("/api/users/7"), FakeReply::json(200, R"({"nome":"Ana"})"));
        backend->on("GET", QStringLiteral("/uploads/recibo.pdf"), FakeReply::raw(200, "%PDF-1.4", "application/pdf"));
        awaitTask(NetworkImageLoader::load(QStringLiteral("/uploads/a.png")));
        const HttpReply reply = awaitTask(Http::get(Http::apiUrl(QStringLiteral("/api/users/7")), {}));
        QCOMPARE(reply.status, 200);
        // Any plain GET through the shared manager, as another layer may send.
        QNetworkReply *plain = manager->get(QNetworkRequest(Http::apiUrl(QStringLiteral("/uploads/recibo.pdf"))));
        QTRY_VERIFY(plain->isFinished());
        QCOMPARE(plain->readAll(), QByteArrayLiteral("%PDF-1.4"));
        // The caller owns a reply from QNetworkAccessManager::get(), so it is deleted here once
        // its body is read.
        delete plain;

        QVERIFY(cache->metaData(Http::apiUrl(QStringLiteral("/uploads/a.png"))).isValid());
        // metaData() returns an invalid object for a URL the cache does not hold.
        QVERIFY(!cache->metaData(Http::apiUrl(QStringLiteral("/api/users/7"))).isValid());
        QVERIFY(!cache->metaData(Http::apiUrl(QStringLiteral("/uploads/recibo.pdf"))).isValid());

        // A new run (empty memory) gets the picture from the disk.
        NetworkImageLoader::clearMemoryCache();
        const QImage fromDisk = awaitTask(NetworkImageLoader::load(QStringLiteral("/uploads/a.png")));
        QCOMPARE(fromDisk.size(), QSize(6, 6));
        // The count is still 1 although memory was emptied, so the picture cannot have come from
        // the server again.
        QCOMPARE(countPath(*backend, QStringLiteral("/uploads/a.png")), 1);
        // The backend's own replies are still asked for every time.
        awaitTask(Http::get(Http::apiUrl(QStringLiteral("/api/users/7")), {}));
        QCOMPARE(countPath(*backend, QStringLiteral("/api/users/7")), 2);
    }

    void labelShowsPictureFallbackAndEmpty()
    {
        backend->on("GET", QStringLiteral("/uploads/a.png"), png({8, 4}));
        NetworkImageLabel label;
        QSignalSpy states(&label, &NetworkImageLabel::stateChanged);

        label.setAddress(QStringLiteral("/uploads/a.png"));
        // Loading is set inside the call, before any reply can be handled.
        QCOMPARE(label.state(), NetworkImageLabel::State::Loading);
        QTRY_COMPARE(label.state(), NetworkImageLabel::State::Loaded);
        QCOMPARE(label.image().size(), QSize(8, 4));

        label.setAddress(QStringLiteral("/uploads/missing.png"));
        QTRY_COMPARE(label.state(), NetworkImageLabel::State::Failed);
        // The picture shown before must go when the next address fails.
        QVERIFY(label.image().isNull());
        QVERIFY(label.errorText().contains(QStringLiteral("404")));

        const qsizetype before = backend->requests().size();
        label.setAddress(QString());
        // An empty address is a state of its own, entered at once, and not a failure.
        QCOMPARE(label.state(), NetworkImageLabel::State::Empty);
        QTest::qWait(50);
        QCOMPARE(backend->requests().size(), before);
        // Loading, Loaded, Loading, Failed and Empty: one signal for each change.
        QCOMPARE(states.size(), 5);
    }

    void labelShowsOnlyTheLastAddress()
    {
        backend->on("GET", QStringLiteral("/uploads/old.png"), png({10, 10}));
        backend->on("GET", QStringLiteral("/uploads/new.png"), png({3, 3}));
        // Puts the second picture in memory, so the label can finish it while the first is still
        // on its way.
        awaitTask(NetworkImageLoader::load(QStringLiteral("/uploads/new.png")));   // in memory now

        NetworkImageLabel label;
        label.setAddress(QStringLiteral("/uploads/old.png"));   // goes to the network
        label.setAddress(QStringLiteral("/uploads/new.png"));   // answered from memory at once
        QCOMPARE(label.state(), NetworkImageLabel::State::Loaded);
        // The replaced load still runs to its end and fills the cache. Waiting for that ensures
        // the late picture has really arrived before the label is checked.
        QTRY_VERIFY(NetworkImageLoader::cached(QStringLiteral("/uploads/old.png")).has_value());
        QTest::qWait(20);
        QCOMPARE(label.image().size(), QSize(3, 3));
    }

    // Deleting a receiver drops its callback but not the download, which still ends in the memory
    // cache.
    void receiverDestroyedWhileLoading()
    {
        backend->on("GET", QStringLiteral("/uploads/a.png"), png({4, 4}));
        bool called = false;
        auto *receiver = new QObject;
        NetworkImageLoader::loadFor(receiver, QStringLiteral("/uploads/a.png"), [&called](const QImage &) { called = true; });
        auto *label = new NetworkImageLabel;
        label->setAddress(QStringLiteral("/uploads/a.png"));
        // Both are deleted before the event loop runs again, so the reply cannot have been
        // delivered yet.
        delete receiver;
        delete label;

        QTRY_VERIFY(NetworkImageLoader::cached(QStringLiteral("/uploads/a.png")).has_value());
        // Leaves time for a late callback, which would set the flag or touch the deleted label.
        QTest::qWait(20);
        QVERIFY(!called);
    }
};

// The label is a widget and needs the application object that QTEST_MAIN creates; the guiless
// variant would not do.
QTEST_MAIN(NetworkImageTest)
#include "test_platform_network_image.moc"
