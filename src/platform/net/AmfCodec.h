#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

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
// and too deep nesting end in an error, never in a crash or a huge allocation. Nor does what it
// hands out: a value whose shared nodes, copied out, would stand for more values than the input's
// size allows (or than maxValues, when given) is refused, so every conversion after it is bounded.
class AmfCodec final {
public:
    // Values a decoded input may stand for: kValuesPerByte for each of its bytes, at least kMinValues.
    static constexpr std::uint64_t kValuesPerByte = 8;
    static constexpr std::uint64_t kMinValues = 4096;
    static std::uint64_t valueBudget(qsizetype bytes);

    static QByteArray encodeAmf3(const AmfValue& value);
    static AmfDecoded<AmfValue> decodeAmf3(QByteArrayView bytes, std::uint64_t maxValues = 0);

    static QByteArray encodePacket(const AmfPacket& packet);
    static AmfDecoded<AmfPacket> decodePacket(QByteArrayView bytes, std::uint64_t maxValues = 0);
};

}  // namespace platform
