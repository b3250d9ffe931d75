#include "utils/errors.h"

#include <nlohmann/json.hpp>

const char *AppError::what() const noexcept
{
    if (m_what.isEmpty())
        m_what = toString().toUtf8();
    return m_what.constData();
}

// The kinds below are what a person reads after "Erro de conexão: " and the
// like: Portuguese words only, no type names.
QString ClientException::toString() const { return message(); }
QString FormatException::toString() const { return message(); }
QString DecodingError::toString() const { return QString::fromUtf16(kInvalidReply) + QStringLiteral(": ") + message(); }
QString FileSystemException::toString() const { return message(); }
QString PlainException::toString() const { return QStringLiteral("Exception: ") + message(); }

QString errorText(const std::exception &e)
{
    if (const auto *app = dynamic_cast<const AppError *>(&e))
        return app->toString();
    if (dynamic_cast<const nlohmann::json::exception *>(&e))
        return QString::fromUtf16(kInvalidReply);
    return QString::fromUtf8(e.what());
}

namespace {

// The JSON parser quotes what it read last, which in a reply cut short is a
// token or a password: that quote is left out.
QString withoutQuotedInput(QString detail)
{
    const qsizetype quoted = detail.indexOf(QLatin1String("; last read: '"));
    if (quoted >= 0)
        detail.truncate(quoted);
    return detail;
}

} // namespace

QString errorDetail(const std::exception &e)
{
    QString detail;
    if (const auto *format = dynamic_cast<const FormatException *>(&e))
        detail = format->detail();
    else if (dynamic_cast<const nlohmann::json::exception *>(&e))
        detail = QString::fromUtf8(e.what());
    detail = withoutQuotedInput(detail);
    return detail.isEmpty() ? errorText(e) : errorText(e) + QStringLiteral(" (") + detail + QStringLiteral(")");
}
