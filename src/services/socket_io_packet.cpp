/*
 * Reads one Socket.IO packet with a cursor that only moves forward: type digit, optional
 * namespace, optional ack id, then whatever remains as JSON. The first rule broken ends the
 * reading with nothing returned and the reason in `why`, which a successful reading leaves
 * untouched.
 */
#include "services/socket_io_packet.h"

namespace SocketIoWire {

std::optional<SocketIoPacket> parseSocketIoPacket(QStringView text, QString *why)
{
    if (text.isEmpty()) {
        *why = QStringLiteral("pacote vazio");
        return std::nullopt;
    }
    const char16_t typeChar = text.at(0).unicode();
    if (typeChar < u'0' || typeChar > u'6') {
        *why = QStringLiteral("tipo desconhecido");
        return std::nullopt;
    }
    SocketIoPacket packet;
    packet.type = typeChar - u'0';
    if (packet.type == BinaryEvent || packet.type == BinaryAck) {
        *why = QStringLiteral("pacotes binários não são usados");
        return std::nullopt;
    }
    qsizetype pos = 1;
    if (pos < text.size() && text.at(pos) == u'/') {
        // Without a comma the namespace runs to the end, so "1/chat" gives "/chat" with no id or
        // payload. In "2/chat,17[]" the comma at 6 leaves the cursor at 7, on the id.
        const qsizetype comma = text.indexOf(u',', pos);
        const qsizetype end = comma < 0 ? text.size() : comma;
        packet.nsp = text.sliced(pos, end - pos).toString();
        pos = comma < 0 ? text.size() : comma + 1;
    }
    const qsizetype digitsStart = pos;
    while (pos < text.size() && text.at(pos) >= u'0' && text.at(pos) <= u'9')
        ++pos;
    if (pos > digitsStart) {
        if (pos - digitsStart > kMaxAckIdDigits) {
            *why = QStringLiteral("id de confirmação longo demais");
            return std::nullopt;
        }
        // Cannot overflow: at most 15 digits get here, and qint64 holds any 18.
        packet.ackId = text.sliced(digitsStart, pos - digitsStart).toLongLong();
    }
    if (pos < text.size()) {
        const QByteArray utf8 = text.sliced(pos).toUtf8();
        packet.data = Json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, /*allow_exceptions=*/false);
        if (packet.data.is_discarded()) {
            *why = QStringLiteral("conteúdo não é JSON");
            return std::nullopt;
        }
    }
    return packet;
}

} // namespace SocketIoWire
