#pragma once

#include <QByteArray>

// An AMF3 array of levels where each level is an array that refers to the level below twice: a few
// hundred bytes that decode to a few dozen shared nodes but stand for 2^levels values copied out.
inline QByteArray amfReferenceBomb(int levels = 32) {
    QByteArray bytes;
    bytes += char(0x09);                      // the outer array (object 0)
    bytes += char(((levels + 1) << 1) | 1);  // of levels + 1 items
    bytes += char(0x01);                      // no associative part
    bytes += QByteArray::fromHex("09030101");  // level 0 (object 1): [null]
    for (int level = 1; level <= levels; ++level) {
        bytes += QByteArray::fromHex("090501");  // level i (object i + 1): two items
        for (int twice = 0; twice < 2; ++twice) {
            bytes += char(0x09);
            bytes += char(level << 1);  // a reference to object i: the level below
        }
    }
    return bytes;
}

// A call packet ("/1" answers) whose one body value is the bomb, as an AMF3 value in AMF0 framing.
inline QByteArray amfReferenceBombPacket(const QByteArray& target, int levels = 32) {
    const QByteArray value = char(0x11) + amfReferenceBomb(levels);
    auto big = [](qsizetype n, int width) {
        QByteArray out;
        for (int shift = 8 * (width - 1); shift >= 0; shift -= 8) out += char((n >> shift) & 0xFF);
        return out;
    };
    auto u16 = [&](qsizetype n) { return big(n, 2); };
    auto u32 = [&](qsizetype n) { return big(n, 4); };
    return u16(3) + u16(0) + u16(1) + u16(target.size()) + target + u16(2) + "/1" + u32(value.size()) +
           value;
}
