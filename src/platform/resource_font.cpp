#include "platform/resource_font.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QResource>

namespace ResourceFont {

int add(const QString &resourcePath)
{
    const QResource resource(resourcePath);
    if (!resource.isValid() || resource.size() <= 0)
        return -1;
    // Resources live as long as the process: a raw view needs no copy.
    const QByteArray data = resource.compressionAlgorithm() == QResource::NoCompression
                                ? QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                                          qsizetype(resource.size()))
                                : resource.uncompressedData();
    return QFontDatabase::addApplicationFontFromData(data);
}

} // namespace ResourceFont
