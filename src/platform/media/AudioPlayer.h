#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/media/AudioOutput.h"
#include "platform/media/PcmAudio.h"
#include "platform/time/Clock.h"

namespace platform {

// Plays one MP3 or WAV file at a time. Its position follows the Clock, so a test steps a playback
// with ManualClock::advance exactly as the device would play it.
class AudioPlayer final {
public:
    enum class State { Stopped, Playing, Paused };

    AudioPlayer() = default;
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // Plays the file from its start in place of any playback still running. False (and logged)
    // when the file cannot be decoded; nothing plays then.
    bool play(const QString& path);
    void pause();
    void resume();
    // Ends the playback without the completion notice; harmless when idle.
    void stop();

    State state() const { return _state; }
    std::int64_t positionMs() const;
    std::int64_t durationMs() const { return _audio.durationMs(); }
    QString path() const { return _path; }

    // Called when a playback reaches its end (not after stop or a replacing play).
    void setCompletionHandler(std::function<void()> handler) { _completed = std::move(handler); }

private:
    void startRunning();
    void feed();
    void complete();

    PcmAudio _audio;
    QString _path;
    std::unique_ptr<AudioOutput> _output;
    State _state = State::Stopped;
    std::int64_t _runStartMs = 0;  // Clock time when playing last began or resumed
    std::int64_t _playedMs = 0;    // played before that
    qsizetype _handedOver = 0;     // bytes given to the output
    Timer _feedTimer;
    Timer _endTimer;
    std::function<void()> _completed;
};

}  // namespace platform
