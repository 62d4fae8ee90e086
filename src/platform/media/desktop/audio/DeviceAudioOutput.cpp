#include "platform/media/desktop/audio/DeviceAudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

namespace platform {

DeviceAudioOutput::DeviceAudioOutput(const AudioHost& host) : _host(host) {}

DeviceAudioOutput::~DeviceAudioOutput() {
    stop();
}

bool DeviceAudioOutput::deviceExists() {
    return !QMediaDevices::defaultAudioOutput().isNull();
}

bool DeviceAudioOutput::open(int sampleRate, int channels) {
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return false;
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        _host.log(QStringLiteral("audio: the output device cannot play %1 Hz, %2 channels")
                      .arg(sampleRate)
                      .arg(channels));
        return false;
    }
    _sink = std::make_unique<QAudioSink>(device, format);
    // Sound backends may report from their own thread; the queued call brings it to ours.
    QObject::connect(
        _sink.get(), &QAudioSink::stateChanged, this,
        [this](QAudio::State state) {
            if (_finishing && state == QAudio::IdleState) stop();
        },
        Qt::QueuedConnection);
    _io = _sink->start();
    if (!_io) {
        _host.log(QStringLiteral("audio: the output device did not start"));
        _sink.reset();
        return false;
    }
    _finishing = false;
    return true;
}

qsizetype DeviceAudioOutput::write(const char* data, qsizetype size) {
    if (!_sink || !_io) return size;  // a device that went away drops the rest, the timing stays
    const qsizetype room = std::min<qsizetype>(size, _sink->bytesFree());
    if (room <= 0) return 0;
    const qint64 written = _io->write(data, room);
    return written < 0 ? size : static_cast<qsizetype>(written);
}

void DeviceAudioOutput::pause() {
    if (_sink) _sink->suspend();
}

void DeviceAudioOutput::resume() {
    if (_sink) _sink->resume();
}

void DeviceAudioOutput::finish() {
    _finishing = true;
    if (_sink && _sink->state() == QAudio::IdleState) stop();
}

void DeviceAudioOutput::stop() {
    _finishing = false;
    _io = nullptr;
    if (!_sink) return;
    _sink->disconnect(this);
    _sink->stop();
    _sink.reset();
}

}  // namespace platform
