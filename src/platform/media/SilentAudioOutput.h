#pragma once

#include "platform/media/AudioOutput.h"

namespace platform {

// Takes every sample and drops it: where no output device exists, playback still lasts as long.
class SilentAudioOutput final : public AudioOutput {
public:
    bool open(int sampleRate, int channels) override { return sampleRate > 0 && channels > 0; }
    qsizetype write(const char*, qsizetype size) override { return size; }
    void pause() override {}
    void resume() override {}
    void finish() override {}
    void stop() override {}
};

}  // namespace platform
