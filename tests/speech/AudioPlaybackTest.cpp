/*
 * Checks sound decoding and playback, first on AudioPlayer itself and then through the app's
 * Speech bridge, whose engine holds a player of its own. Sounds are tones written as WAV files or
 * an MP3 fixture. Time passes only by manual->advance, which moves the position and brings the
 * completion, so positions can be compared exactly and nothing waits for real playback.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/media/AudioDecoder.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/WavFile.h"

#include "SpeechFixture.h"
#include "ane/Speech.h"

using platform::AudioPlayer;
using platform::PcmAudio;

class AudioPlaybackTest : public SpeechFixture {
protected:
    // A 16 kHz mono tone of the given length in the storage folder.
    QString writeTone(const QString& name, int ms) {
        PcmAudio tone{.sampleRate = 16000, .channels = 1, .samples = {}};
        // The buffer counts bytes: 16 samples a millisecond, 2 bytes each, so 1000 ms take 32000
        // bytes.
        tone.samples.resize(16 * ms * 2);
        auto* s = reinterpret_cast<qint16*>(tone.samples.data());
        for (int i = 0; i < 16 * ms; ++i) s[i] = qint16(8000 * std::sin(i * 0.1));
        const QString path = platform::Storage::storagePath(name);
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot stand in a
        // function that returns a string.
        EXPECT_TRUE(platform::Storage::writeAll(path, platform::WavFile::encode(tone)));
        return path;
    }
};

// 29598 samples at 16 per millisecond are 1849.875 ms, so the length is rounded up to 1850, not
// cut to 1849.
TEST_F(AudioPlaybackTest, Mp3LengthOfTheFixture) {
    // 29598 samples at 16 kHz, encoder delay and padding left out.
    EXPECT_EQ(platform::AudioDecoder::mp3LengthMs(fixture("good-morning.mp3")), 1850);
    const auto decoded = platform::AudioDecoder::decodeFile(fixture("good-morning.mp3"));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->sampleRate, 16000);
    EXPECT_EQ(decoded->channels, 1);
}

// A file that is no sound and one that does not exist both give -1, so a caller cannot tell them
// apart by the length.
TEST_F(AudioPlaybackTest, UnreadableFilesHaveNoLengthAndDoNotPlay) {
    const QString junk = platform::Storage::storagePath("junk.mp3");
    ASSERT_TRUE(platform::Storage::writeAll(junk, "not a sound"));
    EXPECT_EQ(platform::AudioDecoder::mp3LengthMs(junk), -1);
    EXPECT_EQ(platform::AudioDecoder::mp3LengthMs(platform::Storage::storagePath("missing.mp3")), -1);
    AudioPlayer player;
    EXPECT_FALSE(player.play(junk));
    EXPECT_EQ(player.state(), AudioPlayer::State::Stopped);
}

TEST_F(AudioPlaybackTest, PauseHoldsThePositionAndResumeGoesOnFromIt) {
    AudioPlayer player;
    int completions = 0;
    player.setCompletionHandler([&] { ++completions; });
    ASSERT_TRUE(player.play(writeTone("tone.wav", 1000)));
    EXPECT_EQ(player.durationMs(), 1000);

    manual->advance(300);
    EXPECT_EQ(player.positionMs(), 300);
    player.pause();
    // Longer than the whole tone: if time still counted during a pause, the sound would end here.
    manual->advance(5000);
    EXPECT_EQ(player.state(), AudioPlayer::State::Paused);
    EXPECT_EQ(player.positionMs(), 300);
    EXPECT_EQ(completions, 0);

    player.resume();
    // 300 + 699 stops one millisecond short of the end, so the next step of 1 shows that
    // completion comes exactly at 1000.
    manual->advance(699);
    EXPECT_EQ(player.positionMs(), 999);
    EXPECT_EQ(completions, 0);
    manual->advance(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(player.state(), AudioPlayer::State::Stopped);
    // Pausing and resuming must leave no timer behind on the clock.
    EXPECT_EQ(manual->pendingCount(), 0u);
}

TEST_F(AudioPlaybackTest, StopAndReplacingPlayGiveNoCompletion) {
    AudioPlayer player;
    int completions = 0;
    player.setCompletionHandler([&] { ++completions; });
    ASSERT_TRUE(player.play(writeTone("a.wav", 500)));
    manual->advance(200);
    ASSERT_TRUE(player.play(writeTone("b.wav", 800)));  // in place of the first
    EXPECT_EQ(player.positionMs(), 0);
    // The first sound had 300 ms left when it was replaced, so this passes its old end and a timer
    // left from it would count a completion. The second is halfway through its 800 ms when it is
    // stopped.
    manual->advance(400);
    player.stop();
    player.stop();  // harmless when idle
    manual->advance(2000);
    EXPECT_EQ(completions, 0);
}

TEST_F(AudioPlaybackTest, EnginePlaysMp3FromTheInstallFolderWithPauseAndResume) {
    // The bridge plays only files in the app's folders, so the install folder is set up below the
    // temporary storage root and the fixture copied into it.
    platform::Storage::setInstallDir(platform::Storage::root() + "/install");
    const QString sound = platform::Storage::installPath("good-morning.mp3");
    ASSERT_TRUE(platform::Storage::copyFile(fixture("good-morning.mp3"), sound));

    app::Speech::PlayAudio(sound);
    manual->advance(400);
    app::Speech::PauseAudio();
    manual->advance(1000);
    EXPECT_EQ(app::Speech::playbackPositionMs(), 400);
    app::Speech::ResumeAudio();
    // 400 before the pause and 100 after it make 500; the 1000 in between do not count. The sound
    // lasts 1850 ms, so it is StopPlayAudio that ends it.
    manual->advance(100);
    EXPECT_EQ(app::Speech::playbackPositionMs(), 500);
    app::Speech::StopPlayAudio();
    EXPECT_EQ(engine->player().state(), AudioPlayer::State::Stopped);
}

TEST_F(AudioPlaybackTest, PlayAudioRefusesFilesOutsideTheAppFolders) {
    QStringList lines;
    platform::setLogSink([&](const QString& line) { lines << line; });
    app::Speech::PlayAudio(fixture("good-morning.mp3"));
    // This path begins with the storage folder but leads out of it, so comparing its beginning
    // alone would let it through.
    app::Speech::PlayAudio(platform::Storage::storagePath("../../etc/passwd"));
    // The sink holds a reference to the local list, so it is removed before the list goes out of
    // scope.
    platform::setLogSink(nullptr);
    EXPECT_EQ(engine->player().state(), AudioPlayer::State::Stopped);
    // One line for each refusal: the calls return nothing, so the log is where a refusal shows.
    EXPECT_EQ(lines.size(), 2);
}
