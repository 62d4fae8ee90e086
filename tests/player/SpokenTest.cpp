#include "PlayerFixture.h"
#include "view/element/PracticeItemOriginalButton.h"
#include "view/element/PracticeItemRecordButton.h"
#include "view/element/PracticeItemScore.h"
#include "view/element/PracticeItemUserButton.h"
#include "view/question/questiontype/QuestionType2001.h"

using app::QuestionManager;
using app::QuestionTypeExtend;
using app::StateManager;

// Test 82 of unit 90: three read-aloud pages, "Good morning", "I like apples" and "Thank you|Thanks".
class SpokenTest : public PlayerTest {
protected:
    app::QuestionType2001& page(int index) {
        return *dynamic_cast<app::QuestionType2001*>(player()->page(index));
    }

    // Records on a page with scripted word scores and waits for the final result.
    void record(int index, QList<int> wordScores) {
        engine->setScript(Engine::Script().setWordScores(std::move(wordScores)).setMicrophone(false));
        tapObject(page(index)._recordBtn);
        ASSERT_EQ(page(index)._recordStatus, QuestionTypeExtend::RECORD_PLAYING);
        harness->advance(page(index)._recodeTime + 2500);
    }

    static QString recording(int questionId) {
        return platform::Storage::storagePath(QStringLiteral("record/7-12-86-90-82-%1.wav").arg(questionId));
    }
};

TEST_F(SpokenTest, AScoredRecordingIsStoredAsTheAnswerWithItsRecording) {
    openTest(82, 90);
    EXPECT_FALSE(page(0)._userBtn->visible());
    record(0, {8, 9});
    EXPECT_EQ(page(0)._recodeTime, 10000);  // 8000 + 1000 per word
    EXPECT_EQ(QuestionManager::list.at(0)->userAnswer, "85");
    ASSERT_TRUE(answerRow(8201).has_value());
    EXPECT_EQ(answerRow(8201)->value("userAnswer").toString(), "85");
    EXPECT_TRUE(platform::Storage::exists(recording(8201)));
    EXPECT_TRUE(page(0)._scoreBadge->visible());
    EXPECT_TRUE(page(0)._displayTxt->text().contains(QStringLiteral("<span class='green'>morning </span>")));
    EXPECT_TRUE(page(0)._userBtn->visible());
    EXPECT_TRUE(StateManager::isPracticeEnabled);
    EXPECT_EQ(page(0)._recordStatus, QuestionTypeExtend::RECORD_STOPED);
}

TEST_F(SpokenTest, AlternativesGoOutAsAMultipleChoiceRequest) {
    auto& screen = openTest(82, 90);
    strip().scrollToPosition(2 * 640, 0, 0);
    ASSERT_EQ(app::QuestionScreen::visiblePageIndex(), 2);
    engine->setScript(Engine::Script().setWordScores({9, 9}).setAlternative(0).setMicrophone(false));
    tapObject(page(2)._recordBtn);
    EXPECT_TRUE(engine->lastRequest().contains("SpMultipleChoice"));
    EXPECT_EQ(page(2)._recodeTime, 10000);  // "Thank you|Thanks" is two pieces
    (void)screen;
}

TEST_F(SpokenTest, ASilentEngineEndsAsAFailedScoringAndFreesTheLock) {
    openTest(82, 90);
    engine->setScript(Engine::Script().setOutcome(Engine::Outcome::NeverAnswers).setMicrophone(false));
    tapObject(page(0)._recordBtn);
    harness->advance(10000 + 9000);
    EXPECT_FALSE(StateManager::isPracticeEnabled);
    harness->advance(1500);
    EXPECT_TRUE(StateManager::isPracticeEnabled);
    EXPECT_EQ(QuestionManager::list.at(0)->userAnswer, "0");
}

TEST_F(SpokenTest, TheOwnRecordingPlaysForItsLengthHoldingTheLock) {
    openTest(82, 90);
    record(0, {8, 9});
    const auto bytes = platform::Storage::fileSize(recording(8201));
    ASSERT_GT(bytes, 44);
    tapObject(page(0)._userBtn);
    EXPECT_EQ(page(0)._userStatus, QuestionTypeExtend::USER_PLAYING);
    EXPECT_FALSE(StateManager::isPracticeEnabled);
    EXPECT_DOUBLE_EQ(page(0)._soundTime, bytes / 32.0);
    tapObject(page(0)._userBtn);  // refused: its own playing holds the lock
    EXPECT_EQ(page(0)._userStatus, QuestionTypeExtend::USER_PLAYING);
    harness->advance(static_cast<std::int64_t>(bytes / 32.0) + 50);
    EXPECT_EQ(page(0)._userStatus, QuestionTypeExtend::USER_STOPED);
    EXPECT_TRUE(StateManager::isPracticeEnabled);
}

TEST_F(SpokenTest, ASpokenTestScoresTheMeanOfItsScores) {
    auto& screen = openTest(82, 90);
    record(0, {8, 9});  // 85
    dragStrip(200);
    record(1, {7, 7, 7});  // 70
    dragStrip(200);
    dragStrip(200);  // the third never answered
    ASSERT_EQ(screen.currentPage(), 3);
    EXPECT_TRUE(harness->showsText(QStringLiteral(">51<")));  // 155 / 3, the fraction cut
    EXPECT_EQ(tile(0)->status(), 1);
    EXPECT_EQ(tile(1)->status(), 3);
    EXPECT_EQ(tile(2)->status(), 2);
    EXPECT_EQ(QuestionManager::list.at(2)->userAnswer, "0");
    EXPECT_TRUE(page(0).isRecordDisabled());
    harness->advance(600);
    EXPECT_EQ(answerRow(8201)->value("isCorrect").toInt(), 1);
    EXPECT_EQ(answerRow(8202)->value("isCorrect").toInt(), 1);
    EXPECT_EQ(answerRow(8202)->value("totalQuestionCount").toInt(), 3);
    EXPECT_FALSE(answerRow(8203).has_value());
    harness->saveScreenshot("player_score_page_spoken");
}

TEST_F(SpokenTest, FreeAnswersTakeNoPartInTheScore) {
    // Test 50 of unit 38: two read-aloud questions and a free answer.
    openTest(50);
    engine->setScript(Engine::Script().setWordScores({9, 9, 9}).setMicrophone(false));
    tapObject(player()->page(0)->_recordBtn);
    harness->advance(15000);
    ASSERT_EQ(QuestionManager::list.at(0)->userAnswer, "90");
    dragStrip(200);
    dragStrip(200);
    dragStrip(200);
    ASSERT_EQ(player()->currentPage(), 3);
    EXPECT_TRUE(harness->showsText(QStringLiteral(">45<")));  // (90 + 0) / 2
    EXPECT_EQ(tile(2)->text(), "-");
    EXPECT_EQ(tile(2)->status(), 1);
}

TEST_F(SpokenTest, InASpokenTestTheSoundCannotBePausedByATap) {
    openTest(82, 90);
    tapObject(page(0)._originalBtn);
    EXPECT_EQ(page(0)._originalStatus, QuestionTypeExtend::ORIGINAL_PLAYING);
    tapObject(page(0)._originalBtn);
    EXPECT_EQ(page(0)._originalStatus, QuestionTypeExtend::ORIGINAL_PLAYING);
    tapObject(page(0)._recordBtn);  // nor can a recording start over it
    EXPECT_EQ(page(0)._recordStatus, QuestionTypeExtend::RECORD_STOPED);
}

TEST_F(SpokenTest, LeavingASpokenPageSilencesIt) {
    auto& screen = openTest(82, 90);
    tapObject(page(0)._displayTxtCHN);  // the lines play the sound too
    ASSERT_EQ(page(0)._originalStatus, QuestionTypeExtend::ORIGINAL_PLAYING);
    dragStrip(200);  // page 1 shares the sound: it plays on
    ASSERT_EQ(screen.currentPage(), 1);
    EXPECT_EQ(page(0)._originalStatus, QuestionTypeExtend::ORIGINAL_PLAYING);
    dragStrip(200);  // page 2 has none
    EXPECT_EQ(screen.currentPage(), 2);
    EXPECT_EQ(page(0)._originalStatus, QuestionTypeExtend::ORIGINAL_STOPED);  // where the sound began
    EXPECT_EQ(engine->player().state(), platform::AudioPlayer::State::Stopped);
    EXPECT_TRUE(StateManager::isPracticeEnabled);
}

TEST_F(SpokenTest, ReviewShowsTheStoredScoresAndTakesNoRecording) {
    StateManager::testId = 82;
    app::QuestionData::updateQuestionUserAnswer(2001, 8201, "85");
    QuestionManager::isContinueDoingTest = true;
    QuestionManager::isShowScoreAndTestQuestion = true;
    openTest(82, 90);
    EXPECT_TRUE(page(0)._scoreBadge->visible());
    EXPECT_FALSE(page(1)._scoreBadge->visible());
    EXPECT_TRUE(harness->showsText(QStringLiteral(">28<")));  // 85 / 3
    strip().scrollToPosition(0, 0, 0);
    tapObject(page(0)._recordBtn);
    EXPECT_EQ(page(0)._recordStatus, QuestionTypeExtend::RECORD_STOPED);
    EXPECT_TRUE(StateManager::isPracticeEnabled);
    tapObject(page(0)._originalBtn);
    EXPECT_EQ(page(0)._originalStatus, QuestionTypeExtend::ORIGINAL_PLAYING);
}

TEST_F(SpokenTest, LeavingASpokenPageAlsoStopsTheBarsSoundOfIt) {
    auto& screen = openTest(82, 90);
    auto& bar = *screen.oralSwitchControlBar;
    ASSERT_TRUE(bar.visible());
    tapObject(bar._originalBtn);
    ASSERT_EQ(bar._originalStatus, QuestionTypeExtend::ORIGINAL_PLAYING);
    strip().scrollToPosition(640, 0, 0);
    dragStrip(200);  // from page 1 to page 2, which has no sound
    EXPECT_EQ(screen.currentPage(), 2);
    EXPECT_EQ(bar._originalStatus, QuestionTypeExtend::ORIGINAL_STOPED);
    EXPECT_EQ(engine->player().state(), platform::AudioPlayer::State::Stopped);
}
