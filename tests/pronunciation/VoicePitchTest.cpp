#include <QtGlobal>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "platform/native/speech/desktop/VoicePitch.h"

using platform::medianPitchHz;
using platform::PcmAudio;

namespace {
// A voice-like sound: harmonics of the pitch falling off as a voice's do, amplitude swelling in
// syllables; or white noise.
PcmAudio voiced(double pitchHz, double seconds, bool noise = false) {
    const int rate = 16000;
    const int n = int(seconds * rate);
    PcmAudio audio{.sampleRate = rate, .channels = 1, .samples = QByteArray(n * 2, '\0')};
    auto* out = reinterpret_cast<qint16*>(audio.samples.data());
    quint32 seed = 7;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        double s = 0;
        if (noise) {
            seed = seed * 1103515245u + 12345u;
            s = double(int(seed >> 16) % 2001 - 1000) / 1000.0;
        } else {
            for (int h = 1; pitchHz * h < 4000; ++h)
                s += std::sin(2 * std::numbers::pi * pitchHz * h * t) / h;
            s *= 0.5 * (1 - std::cos(2 * std::numbers::pi * 3 * t));  // three syllables a second
        }
        out[i] = qint16(std::lround(6000 * s));
    }
    return audio;
}
}  // namespace

TEST(VoicePitch, TellsAMansVoiceFromAWomansAndAChilds) {
    for (double pitch : {95.0, 120.0, 180.0, 220.0, 280.0, 350.0}) {
        const std::optional<double> heard = medianPitchHz(voiced(pitch, 1.5));
        ASSERT_TRUE(heard.has_value()) << pitch;
        EXPECT_NEAR(*heard, pitch, pitch * 0.03) << pitch;
    }
}

TEST(VoicePitch, HearsNoPitchInNoiseOrSilenceOrTooLittleSound) {
    EXPECT_FALSE(medianPitchHz(voiced(0, 1.5, true)).has_value());
    EXPECT_FALSE(
        medianPitchHz(PcmAudio{.sampleRate = 16000, .channels = 1, .samples = QByteArray(32000, '\0')})
            .has_value());
    EXPECT_FALSE(medianPitchHz(voiced(150, 0.02)).has_value());
    EXPECT_FALSE(medianPitchHz(PcmAudio{}).has_value());
}
