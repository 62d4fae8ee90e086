#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "platform/native/speech/desktop/VoicePitch.h"

#include "../speech/SpokenAudio.h"

using platform::medianPitchHz;
using platform::PcmAudio;

namespace {
constexpr int kRate = 16000;

PcmAudio mono(const QList<double>& samples) {
    PcmAudio audio{.sampleRate = kRate, .channels = 1, .samples = QByteArray(samples.size() * 2, '\0')};
    auto* out = reinterpret_cast<qint16*>(audio.samples.data());
    for (qsizetype i = 0; i < samples.size(); ++i)
        out[i] = qint16(std::clamp(std::lround(samples[i]), -32768l, 32767l));
    return audio;
}

// A voice-like sound: harmonics of the pitch falling off as a voice's do, swelling in syllables.
QList<double> voiced(double pitchHz, double seconds) {
    QList<double> s(qsizetype(seconds * kRate), 0.0);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        for (int h = 1; pitchHz * h < 4000; ++h) s[i] += std::sin(2 * std::numbers::pi * pitchHz * h * t) / h;
        s[i] *= 3000 * (1 - std::cos(2 * std::numbers::pi * 3 * t));  // three syllables a second
    }
    return s;
}

// Pink noise of this level.
QList<double> pink(qsizetype n, double rms) {
    QList<double> s = speech_test::pinkNoise(n);
    double energy = 0;
    for (double v : s) energy += v * v;
    const double gain = rms / std::sqrt(energy / double(n));
    for (double& v : s) v *= gain;
    return s;
}

double rmsOf(const QList<double>& s) {
    double energy = 0;
    for (double v : s) energy += v * v;
    return std::sqrt(energy / double(std::max<qsizetype>(s.size(), 1)));
}

// espeak-ng's voice, 16 kHz; a child's: at its highest pitch, then pitch and formants a fifth higher.
PcmAudio spoken(const QString& voice, const QString& text, bool child = false) {
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("said.wav"));
    QProcess espeak;
    espeak.start(QStringLiteral("espeak-ng"),
                 {QStringLiteral("-v"), voice, QStringLiteral("-p"),
                  child ? QStringLiteral("99") : QStringLiteral("50"), QStringLiteral("-w"), wav, text});
    QProcess sox;
    if (espeak.waitForFinished(20000) && espeak.exitCode() == 0)
        sox.start(QStringLiteral("sox"), QStringList{"-R", wav, "-r", "16000", "-t", "raw", "-e", "signed",
                                                     "-b", "16", "-c", "1", "-"} +
                                             (child ? QStringList{"pitch", "350"} : QStringList{}));
    sox.waitForFinished(20000);
    return PcmAudio{.sampleRate = kRate, .channels = 1, .samples = sox.readAllStandardOutput()};
}
}  // namespace

TEST(VoicePitch, FindsThePitchOfAVoiceFromAMansToAChilds) {
    for (double pitch : {95.0, 120.0, 180.0, 220.0, 280.0, 350.0}) {
        const std::optional<double> heard = medianPitchHz(mono(voiced(pitch, 1.5)));
        ASSERT_TRUE(heard.has_value()) << pitch;
        EXPECT_NEAR(*heard, pitch, pitch * 0.03) << pitch;
    }
}

// Noise correlates with itself at every short lag, as a high voice does at its period.
TEST(VoicePitch, HearsNoPitchInNoiseAndAVoiceThroughIt) {
    EXPECT_FALSE(medianPitchHz(mono(pink(kRate * 3 / 2, 1000))).has_value());
    QList<double> man = voiced(110, 1.5);
    const QList<double> noise = pink(man.size(), rmsOf(man) / std::sqrt(10.0));
    for (qsizetype i = 0; i < man.size(); ++i) man[i] += noise[i];
    const std::optional<double> heard = medianPitchHz(mono(man));
    ASSERT_TRUE(heard.has_value());
    EXPECT_NEAR(*heard, 110, 5);

    EXPECT_FALSE(medianPitchHz(mono(QList<double>(kRate * 2, 0.0))).has_value());
    EXPECT_FALSE(medianPitchHz(mono(voiced(150, 0.02))).has_value());
    EXPECT_FALSE(medianPitchHz(PcmAudio{}).has_value());
}

TEST(VoicePitch, TellsAMansVoiceFromAWomansAndAChilds) {
    const QString text = QStringLiteral("She sits in the red chair.");
    const std::optional<double> man = medianPitchHz(spoken(QStringLiteral("en-us"), text));
    const std::optional<double> woman = medianPitchHz(spoken(QStringLiteral("en-us+f3"), text));
    const std::optional<double> child = medianPitchHz(spoken(QStringLiteral("en-gb"), text, true));
    ASSERT_TRUE(man && woman && child);
    EXPECT_LT(*man, 150);
    EXPECT_GT(*woman, 180);
    EXPECT_GT(*child, 180);
}
