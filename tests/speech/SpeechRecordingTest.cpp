#include <gtest/gtest.h>

#include "SpeechFixture.h"
#include "manager/StateManager.h"
#include "util/speech/SpeechRecording.h"

using namespace app;

class SpeechRecordingTest : public SpeechFixture {
protected:
    void SetUp() override {
        SpeechFixture::SetUp();
        StateManager::isPracticeEnabled = true;
        recording.setTimeLimitHandler([this] { events << "limit"; });
        recording.setScoringHandler([this] { events << "scoring"; });
        recording.setFinishedHandler([this](const SpeechResult& result) {
            events << "finished";
            lockFreeAtFinish = StateManager::isPracticeEnabled;
            final = result;
        });
    }

    SpeechRecording recording;
    QStringList events;
    std::optional<SpeechResult> final;
    bool lockFreeAtFinish = false;
};

TEST_F(SpeechRecordingTest, ScoredRecordingHoldsTheLockUntilTheFinalText) {
    installEngine(Engine::Script().setWordScores({7, 8, 9}).setScoringMs(1500));
    recording.start("I like it.", 11000);
    EXPECT_FALSE(StateManager::isPracticeEnabled);
    EXPECT_TRUE(engine->isRecording());

    manual->advance(10999);
    EXPECT_TRUE(events.isEmpty());
    manual->advance(1);  // the limit ends the recording; the poll of the same moment reads "AudioRecordEnd"
    EXPECT_EQ(events, (QStringList{"limit", "scoring"}));
    EXPECT_FALSE(engine->isRecording());
    EXPECT_FALSE(StateManager::isPracticeEnabled);

    manual->advance(2000);  // the final text came at 12.5 s, the poll at 13 s reads it
    EXPECT_EQ(events, (QStringList{"limit", "scoring", "scoring", "finished"}));
    ASSERT_TRUE(final.has_value());
    EXPECT_EQ(final->score, 80);
    EXPECT_TRUE(lockFreeAtFinish);
    EXPECT_FALSE(recording.isWaiting());
    EXPECT_EQ(manual->pendingCount(), 0u);
}

TEST_F(SpeechRecordingTest, SilentEngineEndsAsFailedScoringAtTheDeadline) {
    installEngine(Engine::Script().setOutcome(Engine::Outcome::NeverAnswers));
    recording.start("Hello", 9000);
    manual->advance(9000 + SpeechRecording::RESULT_GRACE_MS - 1);
    EXPECT_FALSE(final.has_value());
    EXPECT_FALSE(StateManager::isPracticeEnabled);

    manual->advance(1);
    ASSERT_TRUE(final.has_value());
    EXPECT_TRUE(final->timedOut);
    EXPECT_EQ(final->status, SpeechResult::Status::Failure);
    EXPECT_EQ(final->score, 0);
    EXPECT_TRUE(StateManager::isPracticeEnabled);
    EXPECT_EQ(manual->pendingCount(), 0u);
}

TEST_F(SpeechRecordingTest, MissingEngineAlsoEndsAtTheDeadline) {
    platform::SpeechEngine::install(nullptr);
    recording.start("Hello", 6000);
    manual->advance(16000);
    ASSERT_TRUE(final.has_value());
    EXPECT_TRUE(final->timedOut);
    EXPECT_TRUE(StateManager::isPracticeEnabled);
}

TEST_F(SpeechRecordingTest, OwnerMayReleaseTheRecordingFromItsResult) {
    auto owned = std::make_unique<SpeechRecording>();
    bool finished = false;
    owned->setFinishedHandler([&](const SpeechResult&) {
        finished = true;
        owned.reset();
    });
    installEngine(Engine::Script().setOutcome(Engine::Outcome::AudioFailure).setScoringMs(0));
    owned->start("Hi", 5000);
    manual->advance(6000);
    EXPECT_TRUE(finished);
    EXPECT_EQ(owned, nullptr);
}

TEST_F(SpeechRecordingTest, StoppedRecordingNeverCallsBack) {
    recording.start("Hello", 5000);
    recording.stop();
    manual->advance(20000);
    EXPECT_TRUE(events.isEmpty());
}
