#include "platform/media/WavFile.h"

#include <QtEndian>

namespace platform {

namespace {
quint32 readU32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(bytes.constData() + at));
}
quint16 readU16(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(bytes.constData() + at));
}
void appendU32(QByteArray& out, quint32 value) {
    uchar raw[4];
    qToLittleEndian(value, raw);
    out.append(reinterpret_cast<const char*>(raw), 4);
}
void appendU16(QByteArray& out, quint16 value) {
    uchar raw[2];
    qToLittleEndian(value, raw);
    out.append(reinterpret_cast<const char*>(raw), 2);
}
}  // namespace

std::optional<PcmAudio> WavFile::parse(const QByteArray& bytes) {
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return std::nullopt;
    std::optional<PcmAudio> format;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype size = readU32(bytes, at + 4);
        const qsizetype body = at + 8;
        // Recorders that stream leave the size unset; take what the file holds.
        const qsizetype available = std::min<qsizetype>(size, bytes.size() - body);
        if (id == "fmt ") {
            if (available < 16) return std::nullopt;
            const quint16 tag = readU16(bytes, body);
            const quint16 channels = readU16(bytes, body + 2);
            const quint32 rate = readU32(bytes, body + 4);
            const quint16 bits = readU16(bytes, body + 14);
            // 0xFFFE is the extensible form, whose samples here are PCM as well.
            if ((tag != 1 && tag != 0xFFFE) || bits != 16 || channels == 0 || rate == 0) return std::nullopt;
            format = PcmAudio{.sampleRate = static_cast<int>(rate), .channels = channels, .samples = {}};
        } else if (id == "data") {
            if (!format) return std::nullopt;
            const qsizetype whole = available - available % format->bytesPerFrame();
            format->samples = bytes.mid(body, whole);
            if (QSysInfo::ByteOrder == QSysInfo::BigEndian) {
                auto* s = reinterpret_cast<quint16*>(format->samples.data());
                for (qsizetype i = 0; i < format->samples.size() / 2; ++i) s[i] = qFromLittleEndian(s[i]);
            }
            return format;
        }
        at = body + size + (size & 1);  // chunks are padded to an even size
    }
    return std::nullopt;
}

QByteArray WavFile::encode(const PcmAudio& audio) {
    const quint32 dataSize = static_cast<quint32>(audio.samples.size());
    QByteArray out;
    out.reserve(kHeaderSize + audio.samples.size());
    out.append("RIFF");
    appendU32(out, 36 + dataSize);
    out.append("WAVE");
    out.append("fmt ");
    appendU32(out, 16);
    appendU16(out, 1);
    appendU16(out, static_cast<quint16>(audio.channels));
    appendU32(out, static_cast<quint32>(audio.sampleRate));
    appendU32(out, static_cast<quint32>(audio.sampleRate * audio.bytesPerFrame()));
    appendU16(out, static_cast<quint16>(audio.bytesPerFrame()));
    appendU16(out, 16);
    out.append("data");
    appendU32(out, dataSize);
    if (QSysInfo::ByteOrder == QSysInfo::BigEndian) {
        QByteArray little = audio.samples;
        auto* s = reinterpret_cast<quint16*>(little.data());
        for (qsizetype i = 0; i < little.size() / 2; ++i) s[i] = qToLittleEndian(s[i]);
        out.append(little);
    } else {
        out.append(audio.samples);
    }
    return out;
}

}  // namespace platform
