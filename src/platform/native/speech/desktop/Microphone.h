#pragma once

#include <QByteArray>
#include <QObject>
#include <memory>

#include "platform/media/PcmAudio.h"
#include "platform/native/speech/desktop/SpeechInput.h"

class QAudioSource;
class QIODevice;

namespace platform {

// The default microphone, read as 16-bit mono samples at 16 kHz through QAudioSource.
class Microphone final : public QObject, public SpeechInput {
public:
    static constexpr int kSampleRate = 16000;

    Microphone();
    ~Microphone() override;
    Microphone(const Microphone&) = delete;
    Microphone& operator=(const Microphone&) = delete;

    static bool exists();
    // False when there is no microphone or it does not start; nothing is recorded then.
    bool start() override;
    PcmAudio stop() override;
    bool isRecording() const { return _source != nullptr; }

private:
    void take();

    std::unique_ptr<QAudioSource> _source;
    QIODevice* _io = nullptr;
    QByteArray _data;
};

}  // namespace platform
