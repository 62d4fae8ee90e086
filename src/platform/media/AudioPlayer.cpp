#include "platform/media/AudioPlayer.h"

#include "platform/log/Log.h"
#include "platform/media/AudioDecoder.h"
#include "platform/media/SilentAudioOutput.h"

namespace platform {

namespace {
constexpr std::int64_t kFeedIntervalMs = 20;
// How far ahead of the clock the output is kept supplied, so a device never runs dry.
constexpr std::int64_t kLeadMs = 250;
}  // namespace

AudioPlayer::~AudioPlayer() {
    stop();
}

bool AudioPlayer::play(const QString& path) {
    stop();
    auto audio = AudioDecoder::decodeFile(path);
    if (!audio) return false;
    _audio = std::move(*audio);
    _path = path;
    _output = AudioOutput::create();
    if (!_output->open(_audio.sampleRate, _audio.channels)) {
        _output = std::make_unique<SilentAudioOutput>();
        _output->open(_audio.sampleRate, _audio.channels);
    }
    _playedMs = 0;
    _handedOver = 0;
    startRunning();
    return true;
}

void AudioPlayer::pause() {
    if (_state != State::Playing) return;
    _playedMs = positionMs();
    _state = State::Paused;
    _feedTimer.stop();
    _endTimer.stop();
    _output->pause();
}

void AudioPlayer::resume() {
    if (_state != State::Paused) return;
    _output->resume();
    startRunning();
}

void AudioPlayer::stop() {
    _feedTimer.stop();
    _endTimer.stop();
    if (_output) _output->stop();
    _output.reset();
    _state = State::Stopped;
    _playedMs = 0;
    _handedOver = 0;
    _audio = {};
    _path.clear();
}

std::int64_t AudioPlayer::positionMs() const {
    if (_state != State::Playing) return _playedMs;
    return std::min(_playedMs + (Clock::instance().nowMs() - _runStartMs), durationMs());
}

void AudioPlayer::startRunning() {
    _state = State::Playing;
    _runStartMs = Clock::instance().nowMs();
    feed();
    _feedTimer.startInterval(kFeedIntervalMs, [this] { feed(); });
    _endTimer.start(durationMs() - _playedMs, [this] { complete(); });
}

void AudioPlayer::feed() {
    const qsizetype due = _audio.bytesForMs(positionMs() + kLeadMs);
    while (_handedOver < due) {
        const qsizetype taken = _output->write(_audio.samples.constData() + _handedOver, due - _handedOver);
        if (taken <= 0) break;
        _handedOver += taken;
    }
}

void AudioPlayer::complete() {
    _feedTimer.stop();
    feed();
    _output->finish();
    // The output lives on until the next play or stop, so a device plays out its queue.
    _state = State::Stopped;
    _playedMs = 0;
    _handedOver = 0;
    if (auto handler = _completed) handler();
}

}  // namespace platform
