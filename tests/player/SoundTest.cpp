#include "PlayerFixture.h"
#include "view/element/PracticeItemOriginalButton.h"
#include "view/question/OralSwitchBarButtonItem.h"

using app::QuestionManager;
using app::QuestionTypeExtend;
using app::StateManager;
using State = platform::AudioPlayer::State;

// Test 80 of unit 90: pages 0 and 1 share sound/tf.mp3 and show the bottom bar; pages 2 to 4 are
// single choice without it.
class SoundTest : public PlayerTest {
protected:
    app::OralSwitchBarItem& bar() { return *player()->oralSwitchControlBar; }
    State playback() { return engine->player().state(); }
    std::int64_t length() { return engine->player().durationMs(); }

    void playFromBar() {
        tapObject(bar()._originalBtn);
        ASSERT_EQ(bar()._originalStatus, QuestionTypeExtend::ORIGINAL_PLAYING);
    }
};

TEST_F(SoundTest, BarSoundPlaysToItsEndAndFreesTheLock) {
    openTest(80, 90);
    ASSERT_TRUE(bar().visible());
    playFromBar();
    EXPECT_FALSE(StateManager::isPracticeEnabled);
    EXPECT_EQ(playback(), State::Playing);
    EXPECT_TRUE(engine->player().path().endsWith("sound/tf.mp3"));
    ASSERT_GT(length(), 0);

    harness->advance(length() + 50);
    EXPECT_EQ(bar()._originalStatus, QuestionTypeExtend::ORIGINAL_STOPED);
    EXPECT_TRUE(StateManager::isPracticeEnabled);
    EXPECT_EQ(QuestionManager::currentSoundPosition, 0);
}

TEST_F(SoundTest, DeactivationPausesAndActivationResumesForTheRestOnly) {
    openTest(80, 90);
    playFromBar();
    harness->advance(length() / 2);
    platform::Device::instance().setActive(false);
    EXPECT_EQ(bar()._originalStatus, QuestionTypeExtend::ORIGINAL_PAUSE);
    EXPECT_EQ(playback(), State::Paused);
    EXPECT_FALSE(StateManager::isPracticeEnabled);  // a paused sound keeps the lock

    harness->advance(length() * 3);  // no completion while paused
    EXPECT_EQ(bar()._originalStatus, QuestionTypeExtend::ORIGINAL_PAUSE);

    platform::Device::instance().setActive(true);
    EXPECT_EQ(bar()._originalStatus, QuestionTypeExtend::ORIGINAL_PLAYING);
    EXPECT_EQ(playback(), State::Playing);
    harness->advance(length() / 2 + 100);
    EXPECT_EQ(bar()._originalStatus, QuestionTypeExtend::ORIGINAL_STOPED);
    EXPECT_TRUE(StateManager::isPracticeEnabled);
}

TEST_F(SoundTest, DeactivationWithoutSoundChangesNothing) {
    openTest(80, 90);
    platform::Device::instance().setActive(false);
    platform::Device::instance().setActive(true);
    EXPECT_EQ(bar()._originalStatus, QuestionTypeExtend::ORIGINAL_STOPED);
    EXPECT_TRUE(StateManager::isPracticeEnabled);
    EXPECT_EQ(playback(), State::Stopped);
}

TEST_F(SoundTest, InAWrittenTestTheIconPausesWhatItPlaysButTheLabelDoesNot) {
    openTest(80, 90);
    playFromBar();
    tapObject(bar().button1);
    EXPECT_EQ(bar()._originalStatus, QuestionTypeExtend::ORIGINAL_PLAYING);
    tapObject(bar()._originalBtn);
    EXPECT_EQ(bar()._originalStatus, QuestionTypeExtend::ORIGINAL_PAUSE);
    EXPECT_EQ(playback(), State::Paused);
    tapObject(bar()._originalBtn);
    EXPECT_EQ(bar()._originalStatus, QuestionTypeExtend::ORIGINAL_PLAYING);
}

TEST_F(SoundTest, ASharedSoundPlaysOnAndAnotherPageStopsIt) {
    auto& screen = openTest(80, 90);
    playFromBar();
    dragStrip(200);  // page 1 shares the sound
    ASSERT_EQ(screen.currentPage(), 1);
    EXPECT_EQ(bar()._originalStatus, QuestionTypeExtend::ORIGINAL_PLAYING);
    EXPECT_EQ(playback(), State::Playing);

    dragStrip(200);  // page 2 has another
    ASSERT_EQ(screen.currentPage(), 2);
    EXPECT_EQ(bar()._originalStatus, QuestionTypeExtend::ORIGINAL_STOPED);
    EXPECT_EQ(playback(), State::Stopped);
    EXPECT_TRUE(StateManager::isPracticeEnabled);
    EXPECT_TRUE(app::UiManager::allowShowMicroPhoneTip);  // no spoken page was cut short
    harness->advance(length() * 2);  // the cancelled completion never comes
    EXPECT_EQ(bar()._originalStatus, QuestionTypeExtend::ORIGINAL_STOPED);
}

TEST_F(SoundTest, LeavingThePlayerStopsItsSound) {
    openTest(80, 90);
    playFromBar();
    harness->pressBack();
    tapPopupButton(QStringLiteral("确定"));
    harness->advance(400);
    EXPECT_EQ(player(), nullptr);
    EXPECT_EQ(playback(), State::Stopped);
    EXPECT_TRUE(StateManager::isPracticeEnabled);
    // The released bar hears nothing any more.
    platform::Device::instance().setActive(false);
    platform::Device::instance().setActive(true);
    harness->advance(length() * 2);
    EXPECT_EQ(playback(), State::Stopped);
}

namespace {
struct BarCase {
    const char* name;
    int test;
    int unit;
    int page;
    bool shown;
    bool redo;
};
const BarCase kBars[] = {
    {"TrueOrFalseWithSound", 80, 90, 0, true, false},
    {"SingleChoiceNever", 80, 90, 2, false, false},
    {"ScorePageNever", 80, 90, 5, false, false},
    {"MatchingWithSoundOffersRedo", 83, 90, 0, true, true},
    {"UnknownTypeWithoutSound", 83, 90, 1, false, false},
};
}  // namespace

class BottomBarTest : public PlayerTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BottomBarTest, ShowsOnQuestionPagesWithASoundThatMayUseIt) {
    const BarCase& c = GetParam();
    auto& screen = openTest(c.test, c.unit);
    screen.setBottomBarStatus(c.page);
    auto& bar = *screen.oralSwitchControlBar;
    EXPECT_EQ(bar.visible(), c.shown);
    if (!c.shown) return;
    EXPECT_EQ(bar.button2->visible(), c.redo);
    EXPECT_EQ(bar.button1->x(), c.redo ? 20 : 180);
    EXPECT_EQ(bar._originalBtn->x(), bar.button1->x() + 200);
}

INSTANTIATE_TEST_SUITE_P(Player, BottomBarTest, ::testing::ValuesIn(kBars),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundTest, RedoStoresAnEmptyAnswerAndKeepsTheRow) {
    StateManager::testId = 83;
    app::QuestionData::updateQuestionUserAnswer(1009, 8301, "B|A");
    QuestionManager::isContinueDoingTest = true;
    auto& screen = openTest(83, 90);
    ASSERT_EQ(QuestionManager::list.at(0)->userAnswer, "B|A");
    tapObject(screen.oralSwitchControlBar->button2);
    EXPECT_EQ(QuestionManager::list.at(0)->userAnswer, QString());
    ASSERT_TRUE(answerRow(8301).has_value());
    EXPECT_EQ(answerRow(8301)->value("userAnswer").toString(), QString());

    dragStrip(200);
    dragStrip(200);  // the score page scores the test; redo is gone
    ASSERT_TRUE(QuestionManager::isForbidChangeAnswer);
    screen.setBottomBarStatus(0);
    EXPECT_FALSE(screen.oralSwitchControlBar->button2->visible());
}
