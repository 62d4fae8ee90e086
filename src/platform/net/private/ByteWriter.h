#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

namespace platform::amf {

// Big-endian output buffer of the wire format.
class ByteWriter final {
public:
    void writeU8(std::uint8_t value) { _bytes.append(static_cast<char>(value)); }
    void writeU16(std::uint16_t value);
    void writeU32(std::uint32_t value);
    void writeDouble(double value);
    void writeBytes(QByteArrayView bytes) { _bytes.append(bytes); }
    // Overwrites four bytes written earlier, for lengths known only afterwards.
    void patchU32(qsizetype at, std::uint32_t value);

    qsizetype size() const { return _bytes.size(); }
    const QByteArray& bytes() const { return _bytes; }
    QByteArray take() { return std::move(_bytes); }

private:
    QByteArray _bytes;
};

}  // namespace platform::amf
