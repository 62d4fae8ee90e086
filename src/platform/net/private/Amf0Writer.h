#pragma once

#include <QString>

#include "platform/net/AmfValue.h"
#include "platform/net/private/Amf3Writer.h"
#include "platform/net/private/ByteWriter.h"

namespace platform::amf {

// The AMF0 side of a packet: names and URIs, and bodies whose values are switched to AMF3.
class Amf0Writer final {
public:
    explicit Amf0Writer(ByteWriter& out) : _out(out), _amf3(out) {}

    // A dense array is written as an AMF0 strict array of switched values (a call's argument list),
    // anything else as one switched value.
    void writeBody(const AmfValue& value);
    void writeShortText(const QString& text);
    void reset() { _amf3.reset(); }

private:
    void writeSwitched(const AmfValue& value);

    ByteWriter& _out;
    Amf3Writer _amf3;
};

}  // namespace platform::amf
