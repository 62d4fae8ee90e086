#pragma once

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <optional>

#include <gtest/gtest.h>

#include "platform/media/WavFile.h"
#include "platform/native/speech/desktop/PocketSphinxEngine.h"
#include "platform/native/speech/desktop/SpeechInput.h"
#include "platform/time/Clock.h"

namespace speech_test {

using platform::PcmAudio;

inline PcmAudio mono16k(QByteArray samples) {
    return PcmAudio{.sampleRate = 16000, .channels = 1, .samples = std::move(samples)};
}

// Faint noise, as a still room's microphone hears it, or louder noise of this amplitude.
inline QByteArray stillRoom(std::int64_t ms, int amplitude = 20) {
    QByteArray samples(qsizetype(ms) * 32, '\0');
    auto* out = reinterpret_cast<qint16*>(samples.data());
    quint32 seed = 12345;
    for (qsizetype i = 0; i < samples.size() / 2; ++i) {
        seed = seed * 1103515245u + 12345u;
        out[i] = qint16(int(seed >> 16) % (2 * amplitude + 1) - amplitude);
    }
    return samples;
}

// White noise through a three-pole filter: pink, its energy in its low frequencies as a room's is.
inline QList<double> pinkNoise(qsizetype n) {
    QList<double> pink(n);
    double b0 = 0, b1 = 0, b2 = 0;
    quint32 seed = 54321;
    for (qsizetype i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double white = double(seed >> 8) / double(1u << 24) - 0.5;
        b0 = 0.99765 * b0 + white * 0.0990460;
        b1 = 0.96300 * b1 + white * 0.2965164;
        b2 = 0.57000 * b2 + white * 1.0526913;
        pink[i] = b0 + b1 + b2 + white * 0.1848;
    }
    return pink;
}

// Hands the engine a prepared recording in place of the microphone; none: no microphone. Live, it
// is heard as a microphone hears it, in time with the application clock, with a quiet room after it.
class PreparedInput final : public platform::SpeechInput {
public:
    std::optional<PcmAudio> next;
    bool live = false;

    bool start() override {
        _startMs = platform::Clock::instance().nowMs();
        _heard = 0;
        return next.has_value();
    }
    PcmAudio stop() override {
        if (!live) return next.value_or(mono16k({}));
        heardSince(_heard);
        return mono16k(heard(_heard));
    }
    QByteArray heardSince(qsizetype byte) override {
        if (!live || !next) return {};
        _heard = std::max(_heard, qsizetype(platform::Clock::instance().nowMs() - _startMs) * 32);
        return heard(_heard).mid(byte);
    }

private:
    // The first bytes: the recording, then a still room.
    QByteArray heard(qsizetype bytes) const {
        const QByteArray& recording = next->samples;
        if (bytes <= recording.size()) return recording.left(bytes);
        return recording + stillRoom((bytes - recording.size()) / 32 + 1).left(bytes - recording.size());
    }

    std::int64_t _startMs = 0;
    qsizetype _heard = 0;
};

// Installs the desktop's PocketSphinx engine as the app makes it, its module from the build,
// recording from the input returned.
inline PreparedInput* installPocketSphinx(QStringList moduleFiles = platform::scoringModuleFiles()) {
    auto prepared = std::make_unique<PreparedInput>();
    PreparedInput* input = prepared.get();
    platform::SpeechEngine::install(
        std::make_unique<platform::PocketSphinxEngine>(std::move(prepared), std::move(moduleFiles)));
    return input;
}

// The sentence as espeak-ng says it (US English, 140 words a minute unless told), resampled to 16 kHz
// mono as the microphone records; made once.
inline PcmAudio spoken(const QString& text, int wordsPerMinute = 140) {
    static QTemporaryDir dir;
    static QHash<QString, PcmAudio> made;
    const QString key = QString::number(wordsPerMinute) + ' ' + text;
    if (made.contains(key)) return made[key];
    const QString raw = dir.filePath(QStringLiteral("%1.wav").arg(made.size()));
    const QString resampled = dir.filePath(QStringLiteral("%1-16k.wav").arg(made.size()));
    const auto run = [](const QString& program, const QStringList& args) {
        QProcess process;
        process.start(program, args);
        return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    };
    const bool ok =
        run("espeak-ng", {"-v", "en-us", "-s", QString::number(wordsPerMinute), "-w", raw, text}) &&
        // Repeatable: sox dithers at random otherwise.
        run("sox", {"-R", raw, "-r", "16000", "-c", "1", "-b", "16", resampled});
    EXPECT_TRUE(ok) << "espeak-ng and sox make the test speech; scripts/setup installs them";
    QFile file(resampled);
    std::optional<PcmAudio> audio;
    if (ok && file.open(QIODevice::ReadOnly)) audio = platform::WavFile::parse(file.readAll());
    EXPECT_TRUE(audio.has_value());
    return made[key] = audio.value_or(mono16k({}));
}

}  // namespace speech_test
