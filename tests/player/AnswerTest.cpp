#include "PlayerFixture.h"
#include "controller/AndroidBackKey.h"
#include "view/question/Enum/EnumOptionButtonType.h"
#include "view/question/questiontype/element/OptionButtonItem.h"
#include "view/question/questiontype/element/OptionSquareButtonItem.h"

using app::EnumOptionButtonType;
using app::QuestionManager;
using app::StateManager;

namespace {
int badgeState(app::QuestionScreen& screen, int questionId, const QString& letter) {
    auto* badge = dynamic_cast<app::OptionButtonItem*>(
        PlayerTest::findAny(&screen, QStringLiteral("optionButton_%1_%2").arg(questionId).arg(letter)));
    return badge ? badge->buttonStatus : -100;
}
}  // namespace

// Test 80 of unit 90: pages 0 and 1 true or false, 2 to 4 single choice, the score page 5.
class AnswerTest : public PlayerTest {
protected:
    app::QuestionScreen& openAt(int page) {
        StateManager::setLastDoTestQuestionIndexList(QStringLiteral("80_%1").arg(page));
        return openTest(80, 90);
    }
};

TEST_F(AnswerTest, ChoiceIsStoredAtOnceAndTurnsThePage) {
    auto& screen = openAt(2);
    ASSERT_EQ(screen.currentPage(), 2);
    tapNamed("optionTxt_8011_B");
    // Stored within the tap, before any time passes.
    EXPECT_EQ(QuestionManager::list.at(2)->userAnswer, "B");
    const auto row = answerRow(8011);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->value("userAnswer").toString(), "B");
    EXPECT_EQ(row->value("questionType").toInt(), 1001);
    EXPECT_EQ(badgeState(screen, 8011, "B"), EnumOptionButtonType::SELECTED);
    EXPECT_EQ(badgeState(screen, 8011, "A"), EnumOptionButtonType::UNSELECTED);

    harness->advance(400);
    EXPECT_EQ(screen.currentPage(), 3);
    EXPECT_EQ(strip().horizontalScrollPosition(), 3 * 640);
    EXPECT_EQ(counter(), "4/5");
    EXPECT_EQ(sectionName(), QStringLiteral("听音选择"));
}

TEST_F(AnswerTest, TheLastChoiceShowsTheScorePageAndScores) {
    auto& screen = openAt(4);
    tapNamed("optionTxt_8013_A");
    harness->advance(400);
    EXPECT_EQ(screen.currentPage(), 5);
    EXPECT_TRUE(QuestionManager::isForbidChangeAnswer);
    EXPECT_FALSE(screen.oralSwitchControlBar->visible());
    EXPECT_EQ(QuestionManager::getCurrentTestIndex(80), -1);
    EXPECT_TRUE(harness->showsText(QStringLiteral("答题情况")));
    EXPECT_TRUE(harness->showsText(QStringLiteral(">20<")));  // one right of five
    EXPECT_EQ(sectionName(), QString());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tile(i)->status(), 2) << i;
    EXPECT_EQ(tile(4)->status(), 1);
    // Every page shows the key; the unanswered ones mark nothing red.
    EXPECT_EQ(badgeState(screen, 8013, "A"), EnumOptionButtonType::CORRECT);
    EXPECT_EQ(badgeState(screen, 8011, "A"), EnumOptionButtonType::CORRECT);
    EXPECT_EQ(badgeState(screen, 8011, "B"), EnumOptionButtonType::UNSELECTED);

    // Correctness reaches the answered question's row before the score page shows.
    EXPECT_EQ(answerRow(8013)->value("isCorrect").toInt(), 1);
    EXPECT_EQ(answerRow(8013)->value("totalQuestionCount").toInt(), 5);
    EXPECT_FALSE(answerRow(8011).has_value());
}

TEST_F(AnswerTest, ScoredPagesTakeNoMoreAnswers) {
    auto& screen = openAt(4);
    tapNamed("optionTxt_8013_B");
    harness->advance(400);
    ASSERT_EQ(screen.currentPage(), 5);
    EXPECT_EQ(badgeState(screen, 8013, "A"), EnumOptionButtonType::CORRECT);
    EXPECT_EQ(badgeState(screen, 8013, "B"), EnumOptionButtonType::WRONG);

    tapObject(tile(4));
    harness->advance(400);
    ASSERT_EQ(screen.currentPage(), 4);
    tapNamed("optionTxt_8013_A");
    harness->advance(400);
    EXPECT_EQ(screen.currentPage(), 4);
    EXPECT_EQ(QuestionManager::list.at(4)->userAnswer, "B");
    EXPECT_EQ(answerRow(8013)->value("userAnswer").toString(), "B");
}

TEST_F(AnswerTest, ContinuingShowsTheStoredChoice) {
    StateManager::testId = 80;
    app::QuestionData::updateQuestionUserAnswer(1001, 8012, "C");
    QuestionManager::isContinueDoingTest = true;
    auto& screen = openAt(3);
    EXPECT_EQ(QuestionManager::list.at(3)->userAnswer, "C");
    EXPECT_EQ(badgeState(screen, 8012, "C"), EnumOptionButtonType::SELECTED);
    EXPECT_EQ(badgeState(screen, 8012, "B"), EnumOptionButtonType::UNSELECTED);
}

TEST_F(AnswerTest, ReviewOpensOnTheScoredScorePage) {
    StateManager::testId = 80;
    app::QuestionData::updateQuestionUserAnswer(1001, 8011, "A");
    app::QuestionData::updateQuestionUserAnswer(1001, 8012, "C");
    QuestionManager::isContinueDoingTest = true;
    QuestionManager::isShowScoreAndTestQuestion = true;
    auto& screen = openTest(80, 90);
    EXPECT_EQ(screen.currentPage(), 5);
    EXPECT_TRUE(QuestionManager::isForbidChangeAnswer);
    EXPECT_EQ(tile(2)->status(), 1);
    EXPECT_EQ(tile(3)->status(), 2);
    EXPECT_EQ(badgeState(screen, 8012, "B"), EnumOptionButtonType::CORRECT);
    EXPECT_EQ(badgeState(screen, 8012, "C"), EnumOptionButtonType::WRONG);
    EXPECT_TRUE(harness->showsText(QStringLiteral(">20<")));

    // Leaving from the score page keeps no place to come back to.
    harness->pressBack();
    tapPopupButton(QStringLiteral("确定"));
    EXPECT_EQ(StateManager::lastDoTestQuestionIndexList(), QString());
}

namespace {
struct ResumeCase {
    const char* name;
    const char* entries;
    int page;
    const char* counter;
};
const ResumeCase kResumes[] = {
    {"AtItsPage", "80_3", 3, "4/5"},
    {"AmongOtherTests", "7_2|80_1|9_4", 1, "2/5"},
    {"TheScorePageIsNoPlace", "80_5", 0, "1/5"},
    {"NegativePage", "80_-1", 0, "1/5"},
    {"OtherTestOnly", "81_3", 0, "1/5"},
};
}  // namespace

class ResumeTest : public PlayerTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumeTest, OpensAtTheStoredPage) {
    StateManager::setLastDoTestQuestionIndexList(QString::fromLatin1(GetParam().entries));
    auto& screen = openTest(80, 90);
    EXPECT_EQ(screen.currentPage(), GetParam().page);
    EXPECT_EQ(strip().horizontalScrollPosition(), 640 * GetParam().page);
    EXPECT_EQ(counter(), QString::fromLatin1(GetParam().counter));
}

INSTANTIATE_TEST_SUITE_P(Player, ResumeTest, ::testing::ValuesIn(kResumes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnswerTest, QuitFromAPageKeepsItForTheNextOpening) {
    auto& screen = openAt(3);
    harness->pressBack();
    ASSERT_NE(topPopup(), nullptr);
    EXPECT_EQ(topPopup()->message(), QStringLiteral("确定要退出练习吗？"));

    tapPopupButton(QStringLiteral("取消"));
    EXPECT_EQ(topPopup(), nullptr);
    EXPECT_EQ(player(), &screen);
    EXPECT_EQ(screen.currentPage(), 3);

    tapNamed("questionScreen_back");
    ASSERT_NE(topPopup(), nullptr);
    tapPopupButton(QStringLiteral("确定"));
    EXPECT_EQ(StateManager::lastDoTestQuestionIndexList(), "80_3");
    harness->advance(400);
    EXPECT_EQ(player(), nullptr);
    EXPECT_TRUE(QuestionManager::list.isEmpty());
    EXPECT_TRUE(app::AndroidBackKey::instance().isListening());
}

namespace {
int tfState(app::QuestionScreen& screen, int questionId, const QString& letter) {
    auto* button = dynamic_cast<app::OptionSquareButtonItem*>(
        PlayerTest::findAny(&screen, QStringLiteral("optionButton_%1_%2").arg(questionId).arg(letter)));
    return button ? button->buttonStatus : -100;
}
}  // namespace

TEST_F(AnswerTest, TrueOrFalseStoresTheTickOrTheCrossAndShowsTheKeyAfterScoring) {
    auto& screen = openAt(0);
    harness->saveScreenshot("player_1006_page");
    tapNamed("optionButton_8001_A");
    EXPECT_EQ(answerRow(8001)->value("userAnswer").toString(), "A");
    harness->advance(400);
    ASSERT_EQ(screen.currentPage(), 1);
    tapNamed("optionButton_8002_A");  // the tick where the key is the cross
    harness->advance(400);
    EXPECT_EQ(tfState(screen, 8002, "A"), EnumOptionButtonType::SELECTED);
    strip().scrollToPosition(4 * 640, 0, 0);
    dragStrip(200);
    ASSERT_EQ(screen.currentPage(), 5);
    EXPECT_EQ(tfState(screen, 8001, "A"), EnumOptionButtonType::CORRECT);
    EXPECT_EQ(tfState(screen, 8001, "B"), EnumOptionButtonType::UNSELECTED);
    EXPECT_EQ(tfState(screen, 8002, "B"), EnumOptionButtonType::CORRECT);
    EXPECT_EQ(tfState(screen, 8002, "A"), EnumOptionButtonType::WRONG);
    EXPECT_EQ(tile(0)->status(), 1);
    EXPECT_EQ(tile(1)->status(), 2);
}
