#pragma once

#include "platform/media/AudioPlayer.h"
#include "platform/native/speech/SpeechEngine.h"

namespace platform {

// What the desktop's engines share: playback through the platform's own player.
class DesktopSpeechEngine : public SpeechEngine {
public:
    static inline const QString kReady = QStringLiteral("SpeechEngineReady");
    static inline const QString kRecordEnd = QStringLiteral("AudioRecordEnd");
    static inline const QString kAudioFailure = QStringLiteral("AudioFailure");

    AudioPlayer& player() { return _player; }

    void playAudio(const QString& path) override;
    void stopPlayAudio() override { _player.stop(); }
    void pauseAudio() override { _player.pause(); }
    void resumeAudio() override { _player.resume(); }
    std::int64_t playbackPositionMs() const override { return _player.positionMs(); }

private:
    AudioPlayer _player;
};

}  // namespace platform
