#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstdint>

namespace platform::amf {

// A bounds-checked big-endian cursor. Every read checks what is left; the first failure sticks and
// names what went wrong, so a decoder can stop at once and report it.
class ByteReader final {
public:
    explicit ByteReader(QByteArrayView bytes) : _bytes(bytes) {}

    bool failed() const { return !_error.isEmpty(); }
    const QString& error() const { return _error; }
    // Keeps the first error only.
    bool fail(const QString& error);

    qsizetype position() const { return _position; }
    qsizetype remaining() const { return _bytes.size() - _position; }

    bool readU8(std::uint8_t& out);
    bool readU16(std::uint16_t& out);
    bool readU32(std::uint32_t& out);
    bool readDouble(double& out);
    bool readBytes(qsizetype length, QByteArrayView& out);
    bool readUtf8(qsizetype length, QString& out);

private:
    bool need(qsizetype count);

    QByteArrayView _bytes;
    qsizetype _position = 0;
    QString _error;
};

}  // namespace platform::amf
