#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace app {

// The one entry to the speech engine for every caller; each operation goes to SpeechAne unchanged.
// Without an engine every call does nothing and GetResult gives nothing.
class Speech final {
public:
    Speech() = delete;

    static std::optional<QString> init();
    // Starts recording and scoring against the request (SpeechText::request builds it).
    static void StartRecord(const QString& request);
    static void EndRecord();
    // Empty or absent, then a text holding "AudioRecordEnd", then the final text.
    static std::optional<QString> GetResult();
    // Plays an MP3 or WAV file at once, in place of any playback; the end is not reported.
    static void PlayAudio(const QString& path);
    static void StopPlayAudio();
    static void PauseAudio();
    static void ResumeAudio();

    // How far the current playback has come in ms; -1 when the engine cannot tell.
    static std::int64_t playbackPositionMs();
    // The engine's latest recording, complete once its final text is given.
    static QString tempRecordPath();
};

}  // namespace app
