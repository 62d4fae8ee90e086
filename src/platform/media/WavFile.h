#pragma once

#include <QByteArray>
#include <optional>

#include "platform/media/PcmAudio.h"

namespace platform {

// RIFF WAVE files of 16-bit PCM samples.
class WavFile final {
public:
    WavFile() = delete;

    static constexpr int kHeaderSize = 44;

    // Reads the "fmt " and "data" chunks; anything but 16-bit PCM is refused.
    static std::optional<PcmAudio> parse(const QByteArray& bytes);
    // A complete file: the 44-byte header followed by the samples.
    static QByteArray encode(const PcmAudio& audio);
};

}  // namespace platform
