#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/net/AmfValue.h"
#include "platform/net/private/ByteReader.h"

namespace platform::amf {

// AMF3 decoder with the reference tables of one decoding context. Refuses what it cannot represent
// (externalizable classes, vectors, dictionaries, cyclic references) with an error on the reader.
class Amf3Reader final {
public:
    explicit Amf3Reader(ByteReader& in) : _in(in) {}

    bool read(AmfValue& out, int depth = 0);
    void reset();

private:
    struct Traits {
        QString className;
        bool dynamic = false;
        std::vector<QString> sealed;
    };
    struct Slot {
        AmfValue value;
        bool complete = false;
    };

    bool readU29(std::uint32_t& out);
    bool readText(QString& out);
    // Reads the reference-or-length header of a table entry; true with isReference set for a reference.
    bool readHeader(std::uint32_t& header, bool& isReference);
    bool resolveObject(std::uint32_t header, AmfValue& out);
    bool readCounted(std::uint8_t marker, AmfValue& out);
    bool readDate(AmfValue& out);
    // Name and value pairs up to the empty name: an array's associative part, dynamic members.
    bool readMembers(AmfValue::Members& out, int depth);
    bool readArray(AmfValue& out, int depth);
    bool readObject(AmfValue& out, int depth);
    bool readTraits(std::uint32_t header, Traits& out);
    std::size_t reserveSlot();

    ByteReader& _in;
    std::vector<QString> _strings;
    std::vector<Slot> _objects;
    std::vector<Traits> _traits;
};

}  // namespace platform::amf
