#include "platform/net/private/Amf0Writer.h"

namespace platform::amf {

void Amf0Writer::writeShortText(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    if (utf8.size() > 0xFFFF) utf8.truncate(0xFFFF);
    _out.writeU16(static_cast<std::uint16_t>(utf8.size()));
    _out.writeBytes(utf8);
}

void Amf0Writer::writeSwitched(const AmfValue& value) {
    _out.writeU8(0x11);
    _amf3.write(value);
}

void Amf0Writer::writeBody(const AmfValue& value) {
    if (value.isArray() && value.members().empty()) {
        _out.writeU8(0x0A);
        _out.writeU32(static_cast<std::uint32_t>(value.list().size()));
        for (const auto& item : value.list()) writeSwitched(item);
        return;
    }
    writeSwitched(value);
}

}  // namespace platform::amf
