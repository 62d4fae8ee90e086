/*
 * Runs a scripted speech engine through the Speech calls and checks the text and the recording
 * that come back. The usual path is StartRecord with a request, EndRecord, a step of the manual
 * clock by the script's scoring time, then GetResult parsed by SpeechText::read. Results are
 * polled, so a test that skips the clock step sees only the interim text. Tests that need a
 * particular outcome install their own script before recording; the others use the engine the
 * fixture provides.
 */
#include <QtEndian>

#include <gtest/gtest.h>

#include "platform/storage/Storage.h"

#include "SpeechFixture.h"
#include "ane/Speech.h"
#include "util/speech/SpeechText.h"

using namespace app;

namespace {
// Reads at a byte offset with no bounds check, so the caller must first know that at + 4 bytes
// exist.
quint32 u32(const QByteArray& b, int at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}
quint16 u16(const QByteArray& b, int at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}
}  // namespace

class SimulatedEngineTest : public SpeechFixture {};

TEST_F(SimulatedEngineTest, RecordingGoesFromNothingThroughInterimToFinalWithTheWavOnDisk) {
    installEngine(Engine::Script().setWordScores({9, 6, 3}));
    const QString wav = Speech::tempRecordPath();
    EXPECT_TRUE(wav.endsWith("/documents/Vocatrix/temp/__tmp.wav"));

    Speech::StartRecord(SpeechText::request("See you soon."));
    // An empty text differs from nullopt here: the optional must hold a value for this to pass,
    // and nullopt is what GetResult gives with no engine installed.
    EXPECT_EQ(Speech::GetResult(), QString());
    // Time passing during a recording must not produce a result; only EndRecord moves it on.
    manual->advance(3000);
    EXPECT_EQ(Speech::GetResult(), QString());

    Speech::EndRecord();
    EXPECT_TRUE(Speech::GetResult()->contains("AudioRecordEnd"));
    ASSERT_TRUE(platform::Storage::exists(wav));  // complete before the final text appears

    manual->advance(engine->script().scoringMs);
    const SpeechResult result = SpeechText::read(Speech::GetResult());
    ASSERT_EQ(result.status, SpeechResult::Status::Done);
    EXPECT_EQ(result.name, "SpAnalyzeOneSentenceDone");
    EXPECT_EQ(result.wordScores, (QList<int>{9, 6, 3}));
    // Ten times the mean word score: (9 + 6 + 3) / 3 = 6, giving 60.
    EXPECT_EQ(result.score, 60);

    const QByteArray bytes = *platform::Storage::readAll(wav);
    // Stops the test here if there are no samples after the 44-byte header, which also keeps the
    // fixed-offset reads below within the array.
    ASSERT_GT(bytes.size(), 44);
    EXPECT_EQ(bytes.left(4), "RIFF");
    // The RIFF size leaves out the tag and the size field itself, 8 bytes together.
    EXPECT_EQ(u32(bytes, 4), quint32(bytes.size() - 8));
    EXPECT_EQ(bytes.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(bytes, 16), 16u);
    EXPECT_EQ(u16(bytes, 20), 1);       // PCM
    EXPECT_EQ(u16(bytes, 22), 1);       // mono
    EXPECT_EQ(u32(bytes, 24), 16000u);  // samples a second
    // 16000 samples of one 16-bit channel: 16000 * 1 * 2 = 32000.
    EXPECT_EQ(u32(bytes, 28), 32000u);  // bytes a second
    EXPECT_EQ(u16(bytes, 32), 2);
    EXPECT_EQ(u16(bytes, 34), 16);
    EXPECT_EQ(bytes.mid(36, 4), "data");
    EXPECT_EQ(u32(bytes, 40), quint32(bytes.size() - 44));
}

TEST_F(SimulatedEngineTest, MeasuredScoresGiveEveryExpectedWordAScore) {
    // No word scores are scripted here, so only their count, one for each of the five words, and a
    // positive total are checked.
    Speech::StartRecord(SpeechText::request("This is my pencil box"));
    Speech::EndRecord();
    manual->advance(engine->script().scoringMs);
    const SpeechResult result = SpeechText::read(Speech::GetResult());
    ASSERT_EQ(result.status, SpeechResult::Status::Done);
    EXPECT_EQ(result.wordScores.size(), 5);
    EXPECT_GT(result.score, 0);
}

TEST_F(SimulatedEngineTest, ChosenAlternativeComesBackAsTheSecondNumber) {
    installEngine(Engine::Script().setWordScores({8, 8}).setAlternative(1));
    Speech::StartRecord(SpeechText::request("Yes it is|No"));
    Speech::EndRecord();
    manual->advance(engine->script().scoringMs);
    const SpeechResult result = SpeechText::read(Speech::GetResult());
    EXPECT_TRUE(result.multipleChoice);
    EXPECT_EQ(result.name, "SpMultiChoiceDone");
    EXPECT_EQ(result.alternative, 1);
}

TEST_F(SimulatedEngineTest, AudioFailureIsAFinalUnscoredText) {
    installEngine(Engine::Script().setOutcome(Engine::Outcome::AudioFailure));
    Speech::StartRecord(SpeechText::request("Hello"));
    Speech::EndRecord();
    manual->advance(engine->script().scoringMs);
    EXPECT_EQ(Speech::GetResult(), "AudioFailure");
    EXPECT_EQ(SpeechText::read(Speech::GetResult()).status, SpeechResult::Status::Failure);
}

TEST_F(SimulatedEngineTest, NearEmptyRecordingLeavesAHeaderOnlyWavAndZeroScores) {
    installEngine(Engine::Script().setOutcome(Engine::Outcome::NearEmptyRecording));
    Speech::StartRecord(SpeechText::request("Hello there"));
    Speech::EndRecord();
    manual->advance(engine->script().scoringMs);
    // Just the header, with no sample data after it.
    EXPECT_EQ(platform::Storage::fileSize(Speech::tempRecordPath()), 44);
    const SpeechResult result = SpeechText::read(Speech::GetResult());
    EXPECT_EQ(result.wordScores, (QList<int>{0, 0}));
    EXPECT_EQ(result.score, 0);
}

TEST_F(SimulatedEngineTest, NewRecordingClearsTheLastResult) {
    Speech::StartRecord(SpeechText::request("One"));
    Speech::EndRecord();
    manual->advance(engine->script().scoringMs);
    // Without a result in place first, the empty text checked after the next StartRecord would
    // prove nothing.
    ASSERT_FALSE(Speech::GetResult()->isEmpty());
    Speech::StartRecord(SpeechText::request("Two"));
    EXPECT_EQ(Speech::GetResult(), QString());
    Speech::EndRecord();
    Speech::EndRecord();  // harmless when idle
    EXPECT_TRUE(Speech::GetResult()->contains("AudioRecordEnd"));
}

TEST_F(SimulatedEngineTest, WithoutAnEngineEveryCallDoesNothing) {
    platform::SpeechEngine::install(nullptr);
    EXPECT_EQ(Speech::init(), std::nullopt);
    Speech::StartRecord(SpeechText::request("Hello"));
    Speech::EndRecord();
    EXPECT_EQ(Speech::GetResult(), std::nullopt);
    Speech::PlayAudio(platform::Storage::storagePath("a.mp3"));
    Speech::StopPlayAudio();
    // With no engine the position is -1, which cannot be mistaken for playback at its start.
    EXPECT_EQ(Speech::playbackPositionMs(), -1);
    EXPECT_FALSE(platform::Storage::exists(Speech::tempRecordPath()));

    installEngine(Engine::Script());  // the next call finds the engine
    EXPECT_TRUE(Speech::init().has_value());
}
