#include <cmath>

#include <gtest/gtest.h>

#include "platform/native/speech/desktop/SpeechActivity.h"

#include "SpokenAudio.h"

using platform::PcmAudio;
using platform::SpeechActivity;
using speech_test::mono16k;
using speech_test::spoken;
using speech_test::stillRoom;

namespace {

PcmAudio scaled(PcmAudio audio, double gain) {
    auto* s = reinterpret_cast<qint16*>(audio.samples.data());
    for (qsizetype i = 0; i < audio.samples.size() / 2; ++i) s[i] = qint16(std::lround(s[i] * gain));
    return audio;
}

// The audio with steady noise throughout, its power this many dB below the speech's, and half a
// second of the noise alone on either side.
PcmAudio inNoise(const PcmAudio& audio, double belowDb) {
    const auto* s = reinterpret_cast<const qint16*>(audio.samples.constData());
    double power = 0;
    qsizetype sounding = 0;
    for (qsizetype i = 0; i < audio.samples.size() / 2; ++i)
        if (s[i] != 0) {
            power += double(s[i]) * s[i];
            ++sounding;
        }
    // Uniform noise of amplitude a has the power a * a / 3.
    const int amplitude =
        int(std::sqrt(3 * power / double(std::max<qsizetype>(sounding, 1)) / std::pow(10, belowDb / 10)));
    const QByteArray padded = QByteArray(16000, '\0') + audio.samples + QByteArray(16000, '\0');
    QByteArray noisy = stillRoom(padded.size() / 32, amplitude);
    auto* out = reinterpret_cast<qint16*>(noisy.data());
    const auto* in = reinterpret_cast<const qint16*>(padded.constData());
    for (qsizetype i = 0; i < noisy.size() / 2; ++i)
        out[i] = qint16(std::clamp(out[i] + in[i], -32768, 32767));
    return mono16k(noisy);
}

// A short word as a quick speaker says it: about 250 ms of speech, of which under 300 ms is above
// -42 dBFS.
PcmAudio shortWord() {
    return spoken("dog", 250);
}
}  // namespace

TEST(SpeechActivityTest, ShortWordsAndSoftVoicesAreSpeechNoiseAndSilenceAreNot) {
    QByteArray click = stillRoom(1000);
    click.replace(16000, 640, stillRoom(20, 20000));  // 20 ms knock
    const struct {
        const char* what;
        PcmAudio audio;
        bool speech;
    } cases[] = {
        {"a short word", shortWord(), true},
        {"a short word, 26 dB softer", scaled(shortWord(), 0.05), true},
        {"a short word, noise 10 dB below it", inNoise(spoken("dog"), 10), true},
        {"a sentence in a still room",
         mono16k(stillRoom(500) + spoken("It is a cat.").samples + stillRoom(500)), true},
        {"a still room", mono16k(stillRoom(2000)), false},
        {"digital silence", mono16k(QByteArray(64000, '\0')), false},
        {"loud steady noise", mono16k(stillRoom(2000, 6000)), false},
        {"a knock in a still room", mono16k(click), false},
        {"nothing", mono16k({}), false},
    };
    for (const auto& c : cases) {
        const std::optional<PcmAudio> speech = SpeechActivity::speechOf(c.audio);
        EXPECT_EQ(speech.has_value(), c.speech) << c.what;
    }
}

TEST(SpeechActivityTest, SpeechIsCutFromLongQuietOnEitherSide) {
    const QByteArray word = shortWord().samples;
    const std::optional<PcmAudio> near =
        SpeechActivity::speechOf(mono16k(stillRoom(1000) + word + stillRoom(1000)));
    const std::optional<PcmAudio> far =
        SpeechActivity::speechOf(mono16k(stillRoom(28000) + word + stillRoom(28000)));
    ASSERT_TRUE(near.has_value());
    ASSERT_TRUE(far.has_value());
    // The word and the margins either way, give or take a frame where the noise meets the word.
    EXPECT_LE(std::abs(far->durationMs() - near->durationMs()), 2 * SpeechActivity::kFrameMs)
        << far->durationMs() << " against " << near->durationMs();
    EXPECT_LE(far->durationMs(), shortWord().durationMs() + 2 * SpeechActivity::kMarginMs);
    EXPECT_TRUE(far->samples.contains(word.mid(word.size() / 4, 3200)));
}

TEST(SpeechActivityTest, FollowedAsItComesItEndsAfterASecondOfQuietFollowingSpeech) {
    SpeechActivity activity(16000);
    activity.add(stillRoom(600));
    EXPECT_FALSE(activity.hasSpeech());
    activity.add(spoken("It is a cat.").samples);
    EXPECT_TRUE(activity.hasSpeech());
    const std::int64_t spokenUntil = activity.speech().endMs;
    // Samples come in pieces that split frames.
    const QByteArray quiet = stillRoom(2000);
    std::int64_t endedAt = -1;
    for (qsizetype at = 0; at < quiet.size() && endedAt < 0; at += 1000) {
        activity.add(quiet.mid(at, 1000));
        if (activity.hasEnded()) endedAt = activity.heardMs();
    }
    // Within the piece that brought the second of quiet.
    EXPECT_NEAR(double(endedAt), double(spokenUntil + SpeechActivity::kEndSilenceMs), 40.0);

    SpeechActivity quietOnly(16000);
    quietOnly.add(stillRoom(5000));
    EXPECT_FALSE(quietOnly.hasEnded());

    // A short bump before the pupil begins is heard, but ends nothing.
    SpeechActivity bump(16000);
    bump.add(stillRoom(600) + stillRoom(120, 8000) + stillRoom(1500));
    EXPECT_TRUE(bump.hasSpeech());
    EXPECT_FALSE(bump.hasEnded());
}
