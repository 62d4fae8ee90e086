#include "platform/net/AmfPacket.h"

namespace platform {

AmfPacket AmfPacket::call(const QString& operation, const AmfValue& argument, const QString& responseUri) {
    AmfPacket packet;
    packet.messages.push_back({operation, responseUri, AmfValue(AmfValue::List{argument})});
    return packet;
}

AmfPacket AmfPacket::answer(const QString& responseUri, const AmfValue& value, bool fault) {
    AmfPacket packet;
    const QString target = responseUri + (fault ? QStringLiteral("/onStatus") : QStringLiteral("/onResult"));
    packet.messages.push_back({target, QStringLiteral("null"), value});
    return packet;
}

}  // namespace platform
