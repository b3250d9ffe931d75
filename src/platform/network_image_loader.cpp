#include "platform/network_image_loader.h"

#include "platform/platform_services.h"
#include "services/http_request.h"
#include "utils/errors.h"
#include "utils/file_address.h"

#include <QCache>
#include <QDateTime>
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

QCache<QUrl, QImage> &memoryCache()
{
    static QCache<QUrl, QImage> cache(kMemoryBudgetKiB);
    return cache;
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
                          std::function<void(const QString &)> onFailed, NetworkImageLoader::Progress onProgress)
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
        image = co_await NetworkImageLoader::load(std::move(address), std::move(progress));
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

QCoro::Task<QImage> NetworkImageLoader::load(QString address, Progress onProgress)
{
    const QUrl url = resolve(address);
    if (url.isEmpty() || !url.isValid())
        throw PlainException(QStringLiteral("Endereço de imagem inválido."));
    if (const QImage *hit = memoryCache().object(url))
        co_return *hit;

    Http::Request request = kPicture.to(url).preferringCache().withProgress(std::move(onProgress));
    const HttpReply reply = co_await Http::exchange(std::move(request));
    QImage image;
    if (!image.loadFromData(reply.body))
        throw FormatException(QStringLiteral("o conteúdo recebido não é uma imagem"));

    // A picture larger than the whole budget is not kept (QCache refuses it).
    const qsizetype costKiB = image.sizeInBytes() / 1024 + 1;
    memoryCache().insert(url, new QImage(image), int(qMin<qsizetype>(costKiB, std::numeric_limits<int>::max())));
    co_return image;
}

void NetworkImageLoader::loadFor(QObject *receiver, const QString &address,
                                 std::function<void(const QImage &)> onLoaded,
                                 std::function<void(const QString &)> onFailed, Progress onProgress)
{
    deliver(QPointer<QObject>(receiver), address, std::move(onLoaded), std::move(onFailed), std::move(onProgress));
}

std::optional<QImage> NetworkImageLoader::cached(const QString &address)
{
    if (const QImage *hit = memoryCache().object(resolve(address)))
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
