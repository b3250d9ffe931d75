#include "platform/network_image_loader.h"

#include "platform/platform_services.h"
#include "services/http_request.h"
#include "utils/errors.h"
#include "utils/file_address.h"

#include <QBuffer>
#include <QCache>
#include <QCoroFuture>
#include <QDateTime>
#include <QImageReader>
#include <QPromise>
#include <QThreadPool>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QPointer>
#include <QStandardPaths>

#include <limits>

namespace {

// Memory for decoded pictures, in KiB: about 64 MB. A picture that falls
// out comes back from the disk cache.
constexpr int kMemoryBudgetKiB = 64 * 1024;
constexpr int kDefaultLifetimeDays = 7;

QCache<QString, QImage> &memoryCache()
{
    static QCache<QString, QImage> cache(kMemoryBudgetKiB);
    return cache;
}

// A picture is kept once per address and size it is shown at.
QString memoryKey(const QUrl &url, QSize shownSize)
{
    QString key = url.toString();
    if (shownSize.isValid())
        key += QStringLiteral("@%1x%2").arg(shownSize.width()).arg(shownSize.height());
    return key;
}

QImage decode(const QByteArray &bytes, QSize shownSize)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (shownSize.isValid()) {
        const QSize size = reader.size();
        const QSize decoded = NetworkImageLoader::decodedSize(size, shownSize);
        if (decoded.isValid() && decoded != size)
            reader.setScaledSize(decoded);
    }
    return reader.read();
}

// Decodes on a worker thread; the future has the picture, null when the
// bytes are none.
QFuture<QImage> decodeAway(QByteArray bytes, QSize shownSize)
{
    auto promise = std::make_shared<QPromise<QImage>>();
    QFuture<QImage> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, bytes = std::move(bytes), shownSize] {
        promise->addResult(decode(bytes, shownSize));
        promise->finish();
    });
    return future;
}

// A picture's full address, through the request step: the token alone and
// only to the backend's own origin, the disk cache first.
const Http::Endpoint kPicture =
    Http::Endpoint("GET", QString(), 200, Refuse::plainStatusText(QStringLiteral("Falha ao carregar a imagem (status %1).")))
        .withTokenOnly();

bool isPictureReply(const QNetworkCacheMetaData &metaData)
{
    for (const auto &[name, value] : metaData.rawHeaders()) {
        if (name.compare("content-type", Qt::CaseInsensitive) == 0)
            return value.trimmed().toLower().startsWith("image/");
    }
    return false;
}

// The disk cache of the shared network manager. The backend's JSON and
// files pass through the same manager; only pictures are written to disk.
// A picture whose reply sets no expiry is kept for a week before it is
// asked for again (the network manager only serves entries that have not
// expired); a reply that sets one keeps it.
class PictureDiskCache : public QNetworkDiskCache {
public:
    using QNetworkDiskCache::QNetworkDiskCache;

    QIODevice *prepare(const QNetworkCacheMetaData &metaData) override
    {
        if (!isPictureReply(metaData))
            return nullptr;
        QNetworkCacheMetaData kept = metaData;
        if (!kept.expirationDate().isValid())
            kept.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(kDefaultLifetimeDays));
        return QNetworkDiskCache::prepare(kept);
    }
};

QCoro::Task<void> deliver(QPointer<QObject> receiver, QString address, std::function<void(const QImage &)> onLoaded,
                          std::function<void(const QString &)> onFailed, NetworkImageLoader::Progress onProgress,
                          QSize shownSize)
{
    QImage image;
    QString error;
    bool loaded = false;
    NetworkImageLoader::Progress progress;
    if (onProgress) {
        progress = [receiver, onProgress](qint64 received, qint64 total) {
            if (receiver)
                onProgress(received, total);
        };
    }
    try {
        auto loading = NetworkImageLoader::load(std::move(address), std::move(progress), shownSize);
        image = co_await std::move(loading);
        loaded = true;
    } catch (const std::exception &e) {
        error = errorText(e);
    }
    if (!receiver)
        co_return;
    if (loaded) {
        if (onLoaded)
            onLoaded(image);
    } else if (onFailed) {
        onFailed(error);
    }
}

} // namespace

QUrl NetworkImageLoader::resolve(const QString &address) { return FileAddress::resolve(address); }

QSize NetworkImageLoader::decodedSize(QSize size, QSize shownSize)
{
    if (!size.isValid() || !shownSize.isValid() || shownSize.isEmpty())
        return size;
    const QSize covering = size.scaled(shownSize, Qt::KeepAspectRatioByExpanding);
    if (covering.width() >= size.width() || covering.height() >= size.height())
        return size;
    return covering.expandedTo(QSize(1, 1));
}

QCoro::Task<QImage> NetworkImageLoader::load(QString address, Progress onProgress, QSize shownSize)
{
    const QUrl url = resolve(address);
    if (url.isEmpty() || !url.isValid())
        throw PlainException(QStringLiteral("Endereço de imagem inválido."));
    const QString key = memoryKey(url, shownSize);
    if (const QImage *hit = memoryCache().object(key))
        co_return *hit;

    Http::Request request = kPicture.to(url).preferringCache().withProgress(std::move(onProgress));
    const HttpReply reply = co_await Http::exchange(std::move(request));
    QFuture<QImage> decoding = decodeAway(reply.body, shownSize);
    const QImage image = co_await std::move(decoding);
    if (image.isNull())
        throw FormatException(QStringLiteral("o conteúdo recebido não é uma imagem"));

    // A picture larger than the whole budget is not kept (QCache refuses it).
    const qsizetype costKiB = image.sizeInBytes() / 1024 + 1;
    memoryCache().insert(key, new QImage(image), int(qMin<qsizetype>(costKiB, std::numeric_limits<int>::max())));
    co_return image;
}

void NetworkImageLoader::loadFor(QObject *receiver, const QString &address,
                                 std::function<void(const QImage &)> onLoaded,
                                 std::function<void(const QString &)> onFailed, Progress onProgress,
                                 QSize shownSize)
{
    deliver(QPointer<QObject>(receiver), address, std::move(onLoaded), std::move(onFailed), std::move(onProgress),
            shownSize);
}

std::optional<QImage> NetworkImageLoader::cached(const QString &address, QSize shownSize)
{
    if (const QImage *hit = memoryCache().object(memoryKey(resolve(address), shownSize)))
        return *hit;
    return std::nullopt;
}

void NetworkImageLoader::clearMemoryCache() { memoryCache().clear(); }

void NetworkImageLoader::installDiskCache(const QString &directory)
{
    QString folder = directory;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
    auto *cache = new PictureDiskCache;
    cache->setCacheDirectory(folder);
    // The manager owns its cache and deletes the one it had.
    Platform::network().setCache(cache);
}
