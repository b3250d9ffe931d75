#include "models/local_zone.h"

#include <QByteArray>
#include <QtGlobal>

namespace {

// The file glibc reads for local time when TZ is unset; the leading colon
// makes it a file name. Qt reads this exact value as "the system's zone".
constexpr char kDefaultZone[] = ":/etc/localtime";

} // namespace

LocalZone::LocalZone()
{
#if defined(__GLIBC__)
    // qputenv and qEnvironmentVariableIsSet hold Qt's environment lock. The
    // C library reads TZ again at the next conversion; as it names the file
    // it last read, it keeps what it has.
    if (!qEnvironmentVariableIsSet("TZ"))
        m_pinned = qputenv("TZ", QByteArray(kDefaultZone));
#endif
}

LocalZone::~LocalZone()
{
    if (m_pinned)
        qunsetenv("TZ");
}
