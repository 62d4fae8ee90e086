#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/media/PcmAudio.h"

namespace platform {

// Sound files into samples: MP3 through libmpg123, WAV read by WavFile.
class AudioDecoder final {
public:
    AudioDecoder() = delete;

    // Decodes a WAV (told by its RIFF header) or MP3 file; failures are logged.
    static std::optional<PcmAudio> decodeFile(const QString& path);
    static std::optional<PcmAudio> decodeMp3(const QString& path);
    // The playing time of an MP3 file in milliseconds, or -1 when it cannot be read.
    static std::int64_t mp3LengthMs(const QString& path);
};

}  // namespace platform
