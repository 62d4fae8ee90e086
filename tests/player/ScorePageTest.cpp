#include "PlayerFixture.h"

using app::QuestionManager;
using app::StateManager;

namespace {
const QString kBackToScore = QStringLiteral("questionScreen_backToScore");
}

class ScorePageTest : public PlayerTest {
protected:
    // Test 80 of unit 90 scored with only its last question answered, right: 20.
    app::QuestionScreen& scoredTest() {
        StateManager::setLastDoTestQuestionIndexList("80_4");
        auto& screen = openTest(80, 90);
        tapNamed("optionTxt_8013_A");
        harness->advance(400);
        EXPECT_EQ(screen.currentPage(), 5);
        return screen;
    }
};

TEST_F(ScorePageTest, TilesStandFiveToARow) {
    openTest(40);
    ASSERT_EQ(player()->scorePage->tileCount(), 25);
    EXPECT_EQ(tile(0)->name(), "scoreList_0");
    EXPECT_EQ(QPointF(tile(0)->x(), tile(0)->y()), QPointF(60, 0));
    EXPECT_EQ(QPointF(tile(10)->x(), tile(10)->y()), QPointF(60, 200));
    EXPECT_EQ(QPointF(tile(13)->x(), tile(13)->y()), QPointF(390, 200));
    EXPECT_EQ(tile(24)->text(), "25");
    EXPECT_EQ(tile(24)->status(), 2);  // pink until scored
}

TEST_F(ScorePageTest, WrittenTestCountsRightAnswersOverAllQuestions) {
    // Test 45 of unit 38: three single choices (keys A, B, C) and a free spoken answer.
    auto& screen = openTest(45);
    tapNamed("optionTxt_101_A");
    harness->advance(400);
    tapNamed("optionTxt_102_B");
    harness->advance(400);
    tapNamed("optionTxt_103_A");
    harness->advance(400);
    ASSERT_EQ(screen.currentPage(), 3);
    dragStrip(200);
    ASSERT_EQ(screen.currentPage(), 4);
    EXPECT_TRUE(harness->showsText(QStringLiteral(">50<")));  // 2 right of 4
    EXPECT_EQ(tile(0)->status(), 1);
    EXPECT_EQ(tile(1)->status(), 1);
    EXPECT_EQ(tile(2)->status(), 2);
    EXPECT_EQ(tile(3)->text(), "-");
    EXPECT_EQ(tile(3)->status(), 1);
    harness->advance(600);
    EXPECT_EQ(answerRow(101)->value("totalQuestionCount").toInt(), 3);  // 2003 is not counted
    EXPECT_EQ(answerRow(103)->value("isCorrect").toInt(), 0);
}

TEST_F(ScorePageTest, ATileLeadsToItsQuestionAndTheButtonBackDoesNotScoreAgain) {
    auto& screen = scoredTest();
    tapObject(tile(1));
    harness->advance(400);
    EXPECT_EQ(screen.currentPage(), 1);
    EXPECT_EQ(counter(), "2/5");
    EXPECT_EQ(sectionName(), QStringLiteral("判断对错"));
    EXPECT_FALSE(harness->showsText(QStringLiteral("答题情况")));
    EXPECT_NE(harness->find(kBackToScore), nullptr);
    EXPECT_TRUE(screen.oralSwitchControlBar->visible());
    harness->saveScreenshot("player_bars_primary");

    QuestionManager::list.at(4)->userAnswer = "B";  // a new scoring would give 0
    tapNamed(kBackToScore);
    harness->advance(100);
    EXPECT_EQ(screen.currentPage(), 5);
    EXPECT_TRUE(harness->showsText(QStringLiteral(">20<")));
    EXPECT_EQ(sectionName(), QString());
    EXPECT_EQ(harness->find(kBackToScore), nullptr);
    EXPECT_FALSE(screen.oralSwitchControlBar->visible());
}

TEST_F(ScorePageTest, DraggingBackToTheScorePageScoresAgainAndTakesTheButtonOff) {
    auto& screen = scoredTest();
    tapObject(tile(4));
    harness->advance(400);
    ASSERT_EQ(screen.currentPage(), 4);
    QuestionManager::list.at(4)->userAnswer = "B";
    dragStrip(200);
    EXPECT_EQ(screen.currentPage(), 5);
    EXPECT_TRUE(harness->showsText(QStringLiteral(">0<")));
    EXPECT_EQ(harness->find(kBackToScore), nullptr);
}
