#pragma once

#include <QString>
#include <vector>

#include "platform/net/AmfValue.h"
#include "platform/net/private/Amf3Reader.h"
#include "platform/net/private/ByteReader.h"

namespace platform::amf {

// AMF0 decoder for packet headers and bodies. A value switched to AMF3 (the avmplus marker) is read
// by an AMF3 context that lives as long as this context: one per header or message.
class Amf0Reader final {
public:
    explicit Amf0Reader(ByteReader& in) : _in(in), _amf3(in) {}

    bool read(AmfValue& out, int depth = 0);
    void reset();
    // A UTF-8 text with a 16-bit length, as packet names and URIs are written.
    bool readShortText(QString& out);

private:
    struct Slot {
        AmfValue value;
        bool complete = false;
    };

    bool readPairs(AmfValue::Members& out, int depth);
    bool readLongText(QString& out);

    ByteReader& _in;
    Amf3Reader _amf3;
    std::vector<Slot> _objects;
};

}  // namespace platform::amf
