#include "utils/errors.h"

const char *AppError::what() const noexcept
{
    if (m_what.isEmpty())
        m_what = toString().toUtf8();
    return m_what.constData();
}

QString ClientException::toString() const { return QStringLiteral("ClientException: ") + message(); }
QString FormatException::toString() const { return QStringLiteral("FormatException: ") + message(); }
QString DecodingError::toString() const { return QStringLiteral("DecodingError: ") + message(); }
QString FileSystemException::toString() const { return QStringLiteral("FileSystemException: ") + message(); }
QString PlainException::toString() const { return QStringLiteral("Exception: ") + message(); }

QString errorText(const std::exception &e)
{
    if (const auto *app = dynamic_cast<const AppError *>(&e))
        return app->toString();
    return QString::fromUtf8(e.what());
}
