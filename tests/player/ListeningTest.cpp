#include "PlayerFixture.h"
#include "view/element/PracticeItemOriginalButton.h"

using app::QuestionTypeExtend;
using app::StateManager;

// Every page whose question has a sound offers a control that plays it, in both editions.
struct ListeningCase {
    const char* name;
    app::Edition edition;
    int testId;
    int page;
    const char* sound;
};

class ListeningTest : public PlayerTest, public ::testing::WithParamInterface<ListeningCase> {};

TEST_P(ListeningTest, TheTopBarPlaysThePagesSound) {
    const ListeningCase& c = GetParam();
    app::UiManager::setEdition(c.edition);
    StateManager::setLastDoTestQuestionIndexList(QStringLiteral("%1_%2").arg(c.testId).arg(c.page));
    auto& screen = openTest(c.testId, 90);
    ASSERT_EQ(screen.currentPage(), c.page);
    auto& top = *screen.topNavBar;
    ASSERT_TRUE(top._originalBtn->visible());
    EXPECT_GE(top.questionTypeTxt->x(), top._originalBtn->x() + top._originalBtn->width());
    tapObject(top._originalBtn);
    EXPECT_EQ(top._originalStatus, QuestionTypeExtend::ORIGINAL_PLAYING);
    EXPECT_EQ(engine->player().state(), platform::AudioPlayer::State::Playing);
    EXPECT_TRUE(engine->player().path().endsWith(QString::fromLatin1(c.sound))) << engine->player().path().toStdString();
    EXPECT_FALSE(StateManager::isPracticeEnabled);
    harness->advance(engine->player().durationMs() + 50);
    EXPECT_EQ(top._originalStatus, QuestionTypeExtend::ORIGINAL_STOPED);
    EXPECT_TRUE(StateManager::isPracticeEnabled);
}

INSTANTIATE_TEST_SUITE_P(
    Player, ListeningTest,
    ::testing::Values(ListeningCase{"PrimarySingleChoice", app::Edition::Primary, 80, 2, "sound/choice.mp3"},
                      ListeningCase{"PrimaryFillIn", app::Edition::Primary, 87, 0, "sound/fill.mp3"},
                      ListeningCase{"SeniorNumbering", app::Edition::Senior, 88, 0, "sound/numbers.mp3"},
                      ListeningCase{"SeniorTrueOrFalse", app::Edition::Senior, 80, 0, "sound/tf.mp3"},
                      ListeningCase{"SeniorLetters", app::Edition::Senior, 86, 0, "sound/letters.mp3"}),
    [](const auto& info) { return std::string(info.param.name); });

// One control per sound: where the primary bottom bar or a spoken page plays it, the top bar does not.
TEST_F(PlayerTest, TheTopBarLeavesASoundToTheControlThatAlreadyPlaysIt) {
    auto& screen = openTest(80, 90);  // primary, page 0: true or false under the bottom bar
    EXPECT_TRUE(screen.oralSwitchControlBar->visible());
    EXPECT_FALSE(screen.topNavBar->_originalBtn->visible());
    EXPECT_EQ(screen.topNavBar->questionTypeTxt->x(), 10);  // no gap where the button would stand
    screen.topNavBar->showHideSoundButton(5);  // the score page
    EXPECT_FALSE(screen.topNavBar->_originalBtn->visible());
}

TEST_F(PlayerTest, ASpokenPageKeepsItsOwnSoundButton) {
    app::UiManager::setEdition(app::Edition::Senior);
    auto& screen = openTest(82, 90);
    EXPECT_FALSE(screen.topNavBar->_originalBtn->visible());
    EXPECT_NE(screen.page(0)->_originalBtn, nullptr);
}
