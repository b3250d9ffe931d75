#pragma once

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// Pictures from the network, kept in memory for the run and on disk between
// runs.
//
//     // at start, once (the application does this):
//     NetworkImageLoader::installDiskCache();
//
//     // in a coroutine:
//     const QImage logo = co_await NetworkImageLoader::load(convenio.avatarUrl);
//
//     // from a widget, without a coroutine: the callbacks run only while
//     // `this` still exists.
//     NetworkImageLoader::loadFor(this, address,
//         [this](const QImage &image) { show(image); },
//         [this](const QString &error) { showFallback(error); });
//
// Most screens use NetworkImageLabel instead, which does all of this.
//
// Given the largest size a picture is shown at (`shownSize`, in device
// pixels), a larger picture is decoded straight at the size that covers it,
// its proportions kept (QImageReader::setScaledSize), never larger than it
// is; without one, at its own size. Decoding runs on a worker thread. The
// memory keeps each picture once per size asked for.
//
// Addresses that are not "http://" or "https://" addresses are paths on the
// backend ("/uploads/...", "uploads/...") and are put after the backend's
// base address. Requests go through the request step (services/http_request.h,
// Http::Endpoint::to) and the process's one network manager
// (Platform::network()): the bearer token goes only to the backend's own
// origin; pictures on other hosts are fetched without it.
//
// The disk cache keeps only picture replies (Content-Type "image/..."): the
// backend's other replies pass through the same manager and are never
// written to disk.
class NetworkImageLoader {
public:
    // The address to fetch (FileAddress::resolve), or an empty URL for an
    // empty address.
    static QUrl resolve(const QString &address);

    // How much of a picture arrived: bytes received and the total (-1 while
    // the reply does not tell its size).
    using Progress = std::function<void(qint64 received, qint64 total)>;

    // The picture from memory, the disk cache or the network. Fails with
    // ClientException (no reply), PlainException (an empty address or a
    // status other than 200) or FormatException (the bytes are no picture).
    // `onProgress` follows a download from the network.
    static QCoro::Task<QImage> load(QString address, Progress onProgress = {}, QSize shownSize = {});

    // Starts load() and reports to the callbacks unless `receiver` was
    // destroyed meanwhile. A picture already in memory is reported before
    // this returns.
    static void loadFor(QObject *receiver, const QString &address, std::function<void(const QImage &)> onLoaded,
                        std::function<void(const QString &error)> onFailed = {}, Progress onProgress = {},
                        QSize shownSize = {});

    // The picture when this run already loaded it (for that shown size).
    static std::optional<QImage> cached(const QString &address, QSize shownSize = {});

    // The size a picture of `size` is decoded at for `shownSize`: the
    // smallest that covers it with the same proportions, never more than `size`.
    static QSize decodedSize(QSize size, QSize shownSize);
    static void clearMemoryCache();

    // Gives Platform::network() a disk cache in `directory`, by default the
    // "images" folder of the user's cache location (QStandardPaths::CacheLocation).
    static void installDiskCache(const QString &directory = {});
};
