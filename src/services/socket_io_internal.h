#pragma once

// What the real-time client's files share (services/socket_io_client.cpp,
// the connection; services/socket_io_dispatch.cpp, events and
// acknowledgements). Internal to them: every other user goes through
// SocketIoClient.

#include "utils/json.h"

#include <QLoggingCategory>
#include <QString>
#include <QStringView>

#include <string>

Q_DECLARE_LOGGING_CATEGORY(lcRealtime)

namespace SocketIoWire {

// Engine.IO packet types (first character of every frame).
constexpr char16_t kEngineOpen = u'0';
constexpr char16_t kEngineClose = u'1';
constexpr char16_t kEnginePing = u'2';
constexpr char16_t kEnginePong = u'3';
constexpr char16_t kEngineMessage = u'4';
constexpr char16_t kEngineUpgrade = u'5';
constexpr char16_t kEngineNoop = u'6';

// The start of a text, for a log line.
inline QString preview(QStringView text)
{
    constexpr qsizetype kPreview = 40;
    return text.size() <= kPreview ? text.toString() : text.first(kPreview).toString() + QStringLiteral("…");
}

inline QString fromUtf8(const std::string &utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline QString dumpJson(const Json &value)
{
    return fromUtf8(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace SocketIoWire
