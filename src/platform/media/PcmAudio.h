#pragma once

#include <QByteArray>
#include <algorithm>
#include <cstdint>

namespace platform {

// Decoded sound: signed 16-bit samples in the machine's byte order, channels interleaved.
struct PcmAudio final {
    int sampleRate = 0;
    int channels = 0;
    QByteArray samples;

    int bytesPerFrame() const { return 2 * channels; }
    std::int64_t frameCount() const { return channels > 0 ? samples.size() / bytesPerFrame() : 0; }
    std::int64_t durationMs() const { return sampleRate > 0 ? frameCount() * 1000 / sampleRate : 0; }
    // Bytes that ms milliseconds of playback take, whole frames only, never past the end.
    qsizetype bytesForMs(std::int64_t ms) const {
        if (sampleRate <= 0 || channels <= 0 || ms <= 0) return 0;
        std::int64_t frames = ms * sampleRate / 1000;
        return static_cast<qsizetype>(std::min<std::int64_t>(frames, frameCount()) * bytesPerFrame());
    }
};

}  // namespace platform
