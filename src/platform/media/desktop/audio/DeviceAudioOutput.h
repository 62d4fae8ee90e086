#pragma once

#include <QObject>
#include <memory>

#include "platform/media/desktop/AudioModule.h"

class QAudioSink;
class QIODevice;

namespace platform {

// Plays samples on the default output device through QAudioSink in push mode.
class DeviceAudioOutput final : public QObject, public AudioOutput {
public:
    explicit DeviceAudioOutput(const AudioHost& host);
    ~DeviceAudioOutput() override;

    bool open(int sampleRate, int channels) override;
    qsizetype write(const char* data, qsizetype size) override;
    void pause() override;
    void resume() override;
    void finish() override;
    void stop() override;

    static bool deviceExists();

private:
    const AudioHost& _host;
    std::unique_ptr<QAudioSink> _sink;
    QIODevice* _io = nullptr;
    bool _finishing = false;
};

}  // namespace platform
