#include "platform/media/AudioDecoder.h"

#include <QFile>
#include <memory>

#include <mpg123.h>

#include "platform/log/Log.h"
#include "platform/media/WavFile.h"

namespace platform {

namespace {
struct HandleCloser {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using Handle = std::unique_ptr<mpg123_handle, HandleCloser>;

// A handle that decodes to 16-bit samples at the file's own rate and channel count.
Handle openMp3(const QString& path) {
    int error = MPG123_OK;
    Handle handle(mpg123_new(nullptr, &error));
    if (!handle) {
        log(QStringLiteral("mp3: no decoder: %1").arg(QString::fromUtf8(mpg123_plain_strerror(error))));
        return nullptr;
    }
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    mpg123_format_none(handle.get());
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open(handle.get(), QFile::encodeName(path).constData()) != MPG123_OK) {
        log(QStringLiteral("mp3: cannot open %1: %2")
                .arg(path, QString::fromUtf8(mpg123_strerror(handle.get()))));
        return nullptr;
    }
    return handle;
}

bool readFormat(mpg123_handle* handle, const QString& path, long& rate, int& channels) {
    int encoding = 0;
    if (mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels <= 0) {
        log(QStringLiteral("mp3: no audio in %1").arg(path));
        return false;
    }
    return true;
}
}  // namespace

std::optional<PcmAudio> AudioDecoder::decodeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        log(QStringLiteral("audio: cannot read %1").arg(path));
        return std::nullopt;
    }
    if (file.peek(4) == "RIFF") {
        auto audio = WavFile::parse(file.readAll());
        if (!audio) log(QStringLiteral("audio: not a 16-bit PCM WAV file: %1").arg(path));
        return audio;
    }
    file.close();
    return decodeMp3(path);
}

std::optional<PcmAudio> AudioDecoder::decodeMp3(const QString& path) {
    Handle handle = openMp3(path);
    if (!handle) return std::nullopt;
    long rate = 0;
    int channels = 0;
    if (!readFormat(handle.get(), path, rate, channels)) return std::nullopt;

    PcmAudio audio{.sampleRate = static_cast<int>(rate), .channels = channels, .samples = {}};
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    for (;;) {
        size_t done = 0;
        const int status = mpg123_read(handle.get(), chunk.data(), static_cast<size_t>(chunk.size()), &done);
        audio.samples.append(chunk.constData(), static_cast<qsizetype>(done));
        if (status == MPG123_DONE) break;
        if (status == MPG123_NEW_FORMAT) {
            // A change of format mid-file is not something our sounds do; keep the first one.
            continue;
        }
        if (status != MPG123_OK) {
            log(QStringLiteral("mp3: decoding %1 failed: %2")
                    .arg(path, QString::fromUtf8(mpg123_strerror(handle.get()))));
            if (audio.samples.isEmpty()) return std::nullopt;
            break;
        }
    }
    audio.samples.truncate(audio.samples.size() - audio.samples.size() % audio.bytesPerFrame());
    return audio;
}

std::int64_t AudioDecoder::mp3LengthMs(const QString& path) {
    Handle handle = openMp3(path);
    if (!handle) return -1;
    long rate = 0;
    int channels = 0;
    if (!readFormat(handle.get(), path, rate, channels)) return -1;
    // A full scan gives the exact sample count, encoder delay and padding taken off.
    if (mpg123_scan(handle.get()) != MPG123_OK) {
        log(QStringLiteral("mp3: cannot scan %1").arg(path));
        return -1;
    }
    const off_t samples = mpg123_length(handle.get());
    if (samples < 0) return -1;
    return (static_cast<std::int64_t>(samples) * 1000 + rate / 2) / rate;
}

}  // namespace platform
