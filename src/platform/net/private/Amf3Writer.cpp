#include "platform/net/private/Amf3Writer.h"

#include "platform/net/private/Amf3Markers.h"

namespace platform::amf {

void Amf3Writer::reset() {
    _strings.clear();
    _traits.clear();
    _objects.clear();
    _objectCount = 0;
}

void Amf3Writer::writeU29(std::uint32_t value) {
    value &= 0x1FFFFFFF;
    if (value < 0x80) {
        _out.writeU8(static_cast<std::uint8_t>(value));
    } else if (value < 0x4000) {
        _out.writeU8(static_cast<std::uint8_t>((value >> 7) | 0x80));
        _out.writeU8(static_cast<std::uint8_t>(value & 0x7F));
    } else if (value < 0x200000) {
        _out.writeU8(static_cast<std::uint8_t>((value >> 14) | 0x80));
        _out.writeU8(static_cast<std::uint8_t>(((value >> 7) & 0x7F) | 0x80));
        _out.writeU8(static_cast<std::uint8_t>(value & 0x7F));
    } else {
        // The fourth byte carries eight bits.
        _out.writeU8(static_cast<std::uint8_t>((value >> 22) | 0x80));
        _out.writeU8(static_cast<std::uint8_t>(((value >> 15) & 0x7F) | 0x80));
        _out.writeU8(static_cast<std::uint8_t>(((value >> 8) & 0x7F) | 0x80));
        _out.writeU8(static_cast<std::uint8_t>(value & 0xFF));
    }
}

void Amf3Writer::writeText(const QString& text) {
    if (text.isEmpty()) {
        // The empty string is never put in the table nor sent by reference.
        _out.writeU8(0x01);
        return;
    }
    if (auto found = _strings.constFind(text); found != _strings.constEnd()) {
        writeU29(static_cast<std::uint32_t>(found.value()) << 1);
        return;
    }
    _strings.insert(text, static_cast<int>(_strings.size()));
    QByteArray utf8 = text.toUtf8();
    writeU29((static_cast<std::uint32_t>(utf8.size()) << 1) | 1);
    _out.writeBytes(utf8);
}

bool Amf3Writer::writeObjectReference(std::uint8_t marker, const void* identity) {
    if (identity) {
        if (auto found = _objects.find(identity); found != _objects.end()) {
            _out.writeU8(marker);
            writeU29(static_cast<std::uint32_t>(found->second) << 1);
            return true;
        }
        _objects.emplace(identity, _objectCount);
    }
    ++_objectCount;
    _out.writeU8(marker);
    return false;
}

void Amf3Writer::writeCountedBytes(std::uint8_t marker, QByteArrayView bytes) {
    writeObjectReference(marker, nullptr);
    writeU29((static_cast<std::uint32_t>(bytes.size()) << 1) | 1);
    _out.writeBytes(bytes);
}

void Amf3Writer::write(const AmfValue& value) {
    using Type = AmfValue::Type;
    switch (value.type()) {
        case Type::Undefined:
            _out.writeU8(kUndefined);
            break;
        case Type::Null:
            _out.writeU8(kNull);
            break;
        case Type::Bool:
            _out.writeU8(value.toBool() ? kTrue : kFalse);
            break;
        case Type::Integer: {
            std::int64_t n = value.toInt();
            if (n >= kMinInteger && n <= kMaxInteger) {
                _out.writeU8(kInteger);
                writeU29(static_cast<std::uint32_t>(n));
            } else {
                // Outside 29 bits the format prescribes a double.
                _out.writeU8(kDouble);
                _out.writeDouble(static_cast<double>(n));
            }
            break;
        }
        case Type::Double:
            _out.writeU8(kDouble);
            _out.writeDouble(value.toDouble());
            break;
        case Type::String:
            _out.writeU8(kString);
            writeText(value.toString());
            break;
        case Type::XmlDocument:
            writeCountedBytes(kXmlDocument, value.toString().toUtf8());
            break;
        case Type::Xml:
            writeCountedBytes(kXml, value.toString().toUtf8());
            break;
        case Type::ByteArray:
            writeCountedBytes(kByteArray, value.toByteArray());
            break;
        case Type::Date:
            writeObjectReference(kDate, nullptr);
            writeU29(1);
            _out.writeDouble(value.dateMs());
            break;
        case Type::Array:
            writeArray(value);
            break;
        case Type::Object:
            writeObject(value);
            break;
    }
}

void Amf3Writer::writeArray(const AmfValue& value) {
    if (writeObjectReference(kArray, value.identity())) return;
    const auto& dense = value.list();
    writeU29((static_cast<std::uint32_t>(dense.size()) << 1) | 1);
    for (const auto& [key, member] : value.members()) {
        if (key.isEmpty()) continue;  // the empty name ends the associative part
        writeText(key);
        write(member);
    }
    _out.writeU8(0x01);
    for (const auto& item : dense) write(item);
}

void Amf3Writer::writeObject(const AmfValue& value) {
    if (writeObjectReference(kObject, value.identity())) return;
    const auto& members = value.members();
    const int sealed = value.sealedCount();
    const bool dynamic = value.isDynamic();

    QString traitsKey = value.className();
    traitsKey += dynamic ? QStringLiteral("\1d") : QStringLiteral("\1s");
    for (int i = 0; i < sealed; ++i) traitsKey += QChar(1) + members[i].first;

    if (auto found = _traits.constFind(traitsKey); found != _traits.constEnd()) {
        writeU29((static_cast<std::uint32_t>(found.value()) << 2) | 0x01);
    } else {
        _traits.insert(traitsKey, static_cast<int>(_traits.size()));
        writeU29((static_cast<std::uint32_t>(sealed) << 4) | (dynamic ? 0x08 : 0) | 0x03);
        writeText(value.className());
        for (int i = 0; i < sealed; ++i) writeText(members[i].first);
    }
    for (int i = 0; i < sealed; ++i) write(members[i].second);
    if (!dynamic) return;
    for (std::size_t i = sealed; i < members.size(); ++i) {
        if (members[i].first.isEmpty()) continue;
        writeText(members[i].first);
        write(members[i].second);
    }
    _out.writeU8(0x01);
}

}  // namespace platform::amf
