#pragma once

#include <cstdint>

namespace platform::amf {

// Type markers of AMF3 values.
inline constexpr std::uint8_t kUndefined = 0x00;
inline constexpr std::uint8_t kNull = 0x01;
inline constexpr std::uint8_t kFalse = 0x02;
inline constexpr std::uint8_t kTrue = 0x03;
inline constexpr std::uint8_t kInteger = 0x04;
inline constexpr std::uint8_t kDouble = 0x05;
inline constexpr std::uint8_t kString = 0x06;
inline constexpr std::uint8_t kXmlDocument = 0x07;
inline constexpr std::uint8_t kDate = 0x08;
inline constexpr std::uint8_t kArray = 0x09;
inline constexpr std::uint8_t kObject = 0x0A;
inline constexpr std::uint8_t kXml = 0x0B;
inline constexpr std::uint8_t kByteArray = 0x0C;

// Nesting deeper than this is refused rather than recursed into.
inline constexpr int kMaxDepth = 256;

}  // namespace platform::amf
