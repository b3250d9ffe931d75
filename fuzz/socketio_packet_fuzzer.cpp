// Arbitrary text to the real-time client's Socket.IO packet reader, as the
// WebSocket hands it over (a text frame less its Engine.IO "4"). The reader
// either gives a packet or says why not; any exception, crash or sanitizer
// report is a finding, and so is a packet the client could not act on.

#include "services/socket_io_packet.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QString why;
    const std::optional<SocketIoWire::SocketIoPacket> packet = SocketIoWire::parseSocketIoPacket(text, &why);
    if (!packet) {
        if (why.isEmpty())
            std::abort();   // a refusal always has its reason
        return 0;
    }
    // Binary packets are refused; an ack id fits its digits.
    if (packet->type < SocketIoWire::Connect || packet->type > SocketIoWire::ConnectError)
        std::abort();
    if (packet->ackId && *packet->ackId < 0)
        std::abort();
    if (packet->data.is_discarded())
        std::abort();
    return 0;
}
