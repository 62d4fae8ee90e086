#include "platform/native/speech/desktop/Microphone.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>

#include "platform/log/Log.h"

namespace platform {

namespace {
// A recording that nobody ends stops growing after a minute.
constexpr qsizetype kMaxBytes = 60 * Microphone::kSampleRate * 2;
}  // namespace

Microphone::Microphone() = default;

Microphone::~Microphone() {
    stop();
}

bool Microphone::exists() {
    return !QMediaDevices::defaultAudioInput().isNull();
}

bool Microphone::start() {
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) return false;
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        log(QStringLiteral("speech: the microphone cannot record 16 kHz mono"));
        return false;
    }
    _source = std::make_unique<QAudioSource>(device, format);
    _io = _source->start();
    if (!_io) {
        log(QStringLiteral("speech: the microphone did not start"));
        _source.reset();
        return false;
    }
    _data.clear();
    // The sound backend may signal from its own thread; the queued call reads on ours.
    QObject::connect(
        _io, &QIODevice::readyRead, this, [this] { take(); }, Qt::QueuedConnection);
    return true;
}

void Microphone::take() {
    if (!_io) return;
    const QByteArray chunk = _io->readAll();
    const qsizetype room = kMaxBytes - _data.size();
    if (room > 0) _data.append(chunk.constData(), std::min(room, chunk.size()));
}

PcmAudio Microphone::stop() {
    PcmAudio audio{.sampleRate = kSampleRate, .channels = 1, .samples = {}};
    if (!_source) return audio;
    take();
    _io->disconnect(this);
    _io = nullptr;
    _source->stop();
    _source.reset();
    audio.samples = std::move(_data);
    audio.samples.truncate(audio.samples.size() & ~qsizetype(1));
    _data.clear();
    return audio;
}

}  // namespace platform
