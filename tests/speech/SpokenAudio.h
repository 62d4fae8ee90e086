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

namespace speech_test {

using platform::PcmAudio;

inline PcmAudio mono16k(QByteArray samples) {
    return PcmAudio{.sampleRate = 16000, .channels = 1, .samples = std::move(samples)};
}

// Hands the engine a prepared recording in place of the microphone; none: no microphone.
class PreparedInput final : public platform::SpeechInput {
public:
    std::optional<PcmAudio> next;

    bool start() override { return next.has_value(); }
    PcmAudio stop() override { return next.value_or(mono16k({})); }
};

// Installs the desktop's PocketSphinx engine with Debian's model, recording from the input returned.
inline PreparedInput* installPocketSphinx() {
    const platform::SpeechModel model = platform::SpeechModel::installed();
    EXPECT_TRUE(model.isPresent()) << "scripts/setup installs pocketsphinx-en-us";
    auto prepared = std::make_unique<PreparedInput>();
    PreparedInput* input = prepared.get();
    platform::SpeechEngine::install(std::make_unique<platform::PocketSphinxEngine>(std::move(prepared), model));
    return input;
}

// The sentence as espeak-ng says it, resampled to 16 kHz mono as the microphone records; made once.
inline PcmAudio spoken(const QString& text) {
    static QTemporaryDir dir;
    static QHash<QString, PcmAudio> made;
    if (made.contains(text)) return made[text];
    const QString raw = dir.filePath(QStringLiteral("%1.wav").arg(made.size()));
    const QString resampled = dir.filePath(QStringLiteral("%1-16k.wav").arg(made.size()));
    const auto run = [](const QString& program, const QStringList& args) {
        QProcess process;
        process.start(program, args);
        return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    };
    const bool ok = run("espeak-ng", {"-v", "en-us", "-s", "140", "-w", raw, text}) &&
                    run("sox", {raw, "-r", "16000", "-c", "1", "-b", "16", resampled});
    EXPECT_TRUE(ok) << "espeak-ng and sox make the test speech; scripts/setup installs them";
    QFile file(resampled);
    std::optional<PcmAudio> audio;
    if (ok && file.open(QIODevice::ReadOnly)) audio = platform::WavFile::parse(file.readAll());
    EXPECT_TRUE(audio.has_value());
    return made[text] = audio.value_or(mono16k({}));
}

}  // namespace speech_test
