#include "utils/json.h"

#include "utils/errors.h"

Json parseJson(const QString &text)
{
    try {
        return Json::parse(text.toStdString());
    } catch (const Json::parse_error &e) {
        // A person reads the plain text; the parser's own words are the
        // detail the debug log keeps.
        throw FormatException(QString::fromUtf16(kInvalidReply), QString::fromUtf8(e.what()));
    }
}

QByteArray encodeJson(const Json &value)
{
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

QString qstr(const std::string &utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

std::string stdstr(const QString &text) { return text.toStdString(); }
