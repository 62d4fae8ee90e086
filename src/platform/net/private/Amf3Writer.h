#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
#include <unordered_map>

#include "platform/net/AmfValue.h"
#include "platform/net/private/ByteWriter.h"

namespace platform::amf {

// AMF3 encoder with the string, object and traits reference tables of one encoding context.
class Amf3Writer final {
public:
    explicit Amf3Writer(ByteWriter& out) : _out(out) {}

    void write(const AmfValue& value);
    void reset();

    static constexpr std::int64_t kMinInteger = -(std::int64_t(1) << 28);
    static constexpr std::int64_t kMaxInteger = (std::int64_t(1) << 28) - 1;

private:
    void writeU29(std::uint32_t value);
    void writeText(const QString& text);  // UTF-8-vr: inline or by string reference
    void writeCountedBytes(std::uint8_t marker, QByteArrayView bytes);
    bool writeObjectReference(std::uint8_t marker, const void* identity);
    void writeArray(const AmfValue& value);
    void writeObject(const AmfValue& value);

    ByteWriter& _out;
    QHash<QString, int> _strings;
    QHash<QString, int> _traits;
    std::unordered_map<const void*, int> _objects;
    int _objectCount = 0;
};

}  // namespace platform::amf
