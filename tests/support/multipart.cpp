/*
 * Splits a recorded multipart/form-data body into its parts, using the boundary named in the
 * content-type header. Bodies are cut out by byte offsets and never decoded, so binary uploads
 * stay intact. A truncated request yields the parts completed before the break.
 */
#include "support/multipart.h"

#include <QRegularExpression>

namespace {

QByteArray parameter(const QByteArray &header, const QByteArray &name)
{
    // The leading semicolon keeps a search for name from matching inside filename="...".
    const QRegularExpression pattern(QStringLiteral(R"re(;\s*%1="([^"]*)")re").arg(QString::fromLatin1(name)));
    const QRegularExpressionMatch m = pattern.match(QString::fromUtf8(header));
    return m.hasMatch() ? m.captured(1).toUtf8() : QByteArray();
}

} // namespace

QList<MultipartPart> parseMultipart(const RecordedRequest &request)
{
    QList<MultipartPart> parts;
    const QByteArray type = request.header("content-type");
    const qsizetype at = type.indexOf("boundary=");
    if (!type.startsWith("multipart/form-data") || at < 0)
        return parts;
    QByteArray boundary = type.mid(at + 9).trimmed();
    // The boundary may be sent quoted; the quotes are not part of the delimiter.
    if (boundary.startsWith('"') && boundary.endsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;

    qsizetype pos = request.body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        if (request.body.mid(pos, 2) == "--")
            break;
        pos += 2;   // CRLF after the delimiter
        const qsizetype headersEnd = request.body.indexOf("\r\n\r\n", pos);
        // The line break before a delimiter belongs to the delimiter, so it is left out of the
        // body.
        const qsizetype next = request.body.indexOf("\r\n" + delimiter, pos);
        if (headersEnd < 0 || next < 0)
            break;
        MultipartPart part;
        for (const QByteArray &line : request.body.mid(pos, headersEnd - pos).split('\n')) {
            const QByteArray header = line.trimmed();
            // Lower case is used just for the comparison; names are read from the untouched
            // header.
            if (header.toLower().startsWith("content-disposition:")) {
                part.name = QString::fromUtf8(parameter(header, "name"));
                part.fileName = QString::fromUtf8(parameter(header, "filename"));
            } else if (header.toLower().startsWith("content-type:")) {
                part.contentType = header.mid(13).trimmed();
            }
        }
        part.body = request.body.mid(headersEnd + 4, next - headersEnd - 4);
        parts.append(part);
        // Skips the line break, so the loop starts on the delimiter again.
        pos = next + 2;
    }
    return parts;
}
