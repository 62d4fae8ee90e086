#include "PlayerFixture.h"
#include "controller/AndroidBackKey.h"

using app::QuestionManager;
using app::StateManager;

TEST_F(PlayerTest, OpeningBuildsAPagePerQuestionAndTheScorePageAfterThem) {
    auto& screen = openTest(40);
    const int count = static_cast<int>(QuestionManager::list.size());
    ASSERT_EQ(count, 25);
    EXPECT_EQ(screen.questionCount(), count);
    for (int p = 0; p < count; ++p) {
        auto* page = findAny(&strip(), app::QuestionScreen::PAGE_PRE + QString::number(p));
        ASSERT_NE(page, nullptr) << p;
        EXPECT_EQ(page->x(), 640 * p);
    }
    EXPECT_EQ(screen.scorePage->x(), 640 * count);
    EXPECT_EQ(counter(), "1/25");
    EXPECT_EQ(sectionName(), QStringLiteral("听音选择"));
    EXPECT_EQ(QuestionManager::containerHeightWithBottomBar, 586 + app::UiManager::offetHeight);
    EXPECT_EQ(QuestionManager::containerHeightWithOutBottomBar, 686 + app::UiManager::offetHeight);
    EXPECT_TRUE(StateManager::isPracticeEnabled);
    EXPECT_TRUE(app::AndroidBackKey::instance().isSuspended());
    EXPECT_TRUE(screen.isShowingPages());
    EXPECT_FALSE(harness->showsText(QStringLiteral("正在加载...")));
    harness->saveScreenshot("player_1001_page");
}

TEST_F(PlayerTest, ATypeWithoutAPageClassGetsAnEmptyPageAndTheTestStillScores) {
    // Test 83 of unit 90: a matching question and one of the unknown type 3005.
    auto& screen = openTest(83, 90);
    ASSERT_EQ(screen.questionCount(), 2);
    EXPECT_NE(screen.page(1), nullptr);
    EXPECT_EQ(screen.page(1)->x(), 640);
    dragStrip(200);
    dragStrip(200);
    EXPECT_EQ(screen.currentPage(), 2);
    EXPECT_TRUE(harness->showsText(QStringLiteral(">0<")));
}

TEST_F(PlayerTest, ATestWithoutQuestionsShowsOnlyItsScorePage) {
    // Test 64 of unit 38 has no sections.
    auto& screen = openTest(64);
    EXPECT_EQ(screen.questionCount(), 0);
    EXPECT_EQ(counter(), "0/0");
    EXPECT_EQ(screen.scorePage->x(), 0);
    EXPECT_EQ(screen.currentPage(), 0);
    EXPECT_TRUE(harness->showsText(QStringLiteral(">0<")));
}
