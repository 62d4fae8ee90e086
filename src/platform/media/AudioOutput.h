#pragma once

#include <QByteArray>
#include <functional>
#include <memory>

namespace platform {

// Where the player's samples go. The player keeps time on the Clock and hands each output the
// samples that are due, so a device and the silent stand-in run the same timing.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Prepares for 16-bit samples at this rate and channel count.
    virtual bool open(int sampleRate, int channels) = 0;
    // Takes up to size bytes and returns how many it took; the player offers the rest again.
    virtual qsizetype write(const char* data, qsizetype size) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Every sample has been handed over: play out what is queued, then close.
    virtual void finish() = 0;
    virtual void stop() = 0;

    // An output on the default device when one exists, else the silent one.
    static std::unique_ptr<AudioOutput> create();
    // Tests and machines without sound keep every player silent.
    static void setDeviceAllowed(bool allowed);
    static bool deviceAllowed();
};

}  // namespace platform
