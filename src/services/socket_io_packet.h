#pragma once

// The Socket.IO packet reader of the real-time client. Internal to it: only
// the client's files (services/socket_io_client.cpp and
// services/socket_io_dispatch.cpp) and its fuzz target include this header;
// every other user goes through SocketIoClient.

#include "utils/json.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace SocketIoWire {

// Socket.IO packet types (the first character after the Engine.IO "4").
enum Type { Connect = 0, Disconnect = 1, Event = 2, Ack = 3, ConnectError = 4, BinaryEvent = 5, BinaryAck = 6 };

// An ack id longer than this is not one we could have sent.
constexpr qsizetype kMaxAckIdDigits = 15;

struct SocketIoPacket {
    int type = 0;
    QString nsp = QStringLiteral("/");
    std::optional<qint64> ackId;
    Json data;   // null when the packet carries no payload
};

// <type>[<namespace>,][<ack id>][<JSON payload>]: the packet, or nothing
// with the reason in `why` (an empty text, an unknown or binary type, an ack
// id of more than kMaxAckIdDigits digits, a payload that is not JSON).
//
//     parseSocketIoPacket(u"2/chat,17[\"message\",{}]", &why);   // Event on "/chat", ack id 17
std::optional<SocketIoPacket> parseSocketIoPacket(QStringView text, QString *why);

} // namespace SocketIoWire
