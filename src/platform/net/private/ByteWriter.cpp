#include "platform/net/private/ByteWriter.h"

#include <bit>

namespace platform::amf {

void ByteWriter::writeU16(std::uint16_t value) {
    writeU8(static_cast<std::uint8_t>(value >> 8));
    writeU8(static_cast<std::uint8_t>(value));
}

void ByteWriter::writeU32(std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) writeU8(static_cast<std::uint8_t>(value >> shift));
}

void ByteWriter::writeDouble(double value) {
    auto bits = std::bit_cast<std::uint64_t>(value);
    for (int shift = 56; shift >= 0; shift -= 8) writeU8(static_cast<std::uint8_t>(bits >> shift));
}

void ByteWriter::patchU32(qsizetype at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) _bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

}  // namespace platform::amf
