#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace platform {
class SpeechEngine;
}

namespace app {

// The bridge to the speech-engine extension. The first call of any operation creates the context;
// without one every operation does nothing, init and GetResult give no text, and the next call
// tries again.
class SpeechAne final {
public:
    static inline const QString EXTENSION_ID = QStringLiteral("com.quorbel.nativeExtensions.SpeechAne");

    static SpeechAne& getInstance();

    std::optional<QString> init();
    void StartRecord(const QString& request);
    void EndRecord();
    std::optional<QString> GetResult();
    // Plays only a file inside the storage, documents or install folder.
    void PlayAudio(const QString& path);
    void StopPlayAudio();
    void PauseAudio();
    void ResumeAudio();
    // How far the playback has come in ms; -1 when unknown.
    std::int64_t playbackPositionMs();

    bool hasContext() const { return _hasContext; }

    SpeechAne(const SpeechAne&) = delete;
    SpeechAne& operator=(const SpeechAne&) = delete;

private:
    SpeechAne() = default;
    platform::SpeechEngine* context();

    bool _hasContext = false;
};

}  // namespace app
