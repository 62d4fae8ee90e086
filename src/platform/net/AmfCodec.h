#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "platform/net/AmfPacket.h"
#include "platform/net/AmfValue.h"

namespace platform {

// The outcome of decoding: the value, or an error text saying where the input went wrong.
template <typename T>
struct AmfDecoded {
    T value{};
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Our own AMF codec. Decoding never trusts the input: truncation, bad references, absurd lengths
// and too deep nesting end in an error, never in a crash or a huge allocation.
class AmfCodec final {
public:
    static QByteArray encodeAmf3(const AmfValue& value);
    static AmfDecoded<AmfValue> decodeAmf3(QByteArrayView bytes);

    static QByteArray encodePacket(const AmfPacket& packet);
    static AmfDecoded<AmfPacket> decodePacket(QByteArrayView bytes);
};

}  // namespace platform
