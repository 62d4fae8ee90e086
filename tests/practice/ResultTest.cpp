#include "PracticeFixture.h"

using namespace app;

class ResultTest : public PracticeFixture {
protected:
    void showResult(int current, int best) {
        setUnit(1);
        StateManager::courseName = QStringLiteral("Animals");
        StateManager::coursePage = QStringLiteral("4");
        StateManager::currentScore = current;
        StateManager::bestScore = best;
        show(ScreenManager::RESULT_SCREEN);
    }
    int litStars() const {
        platform::DisplayObject* row = _app->find("resultScoreBoard_stars");
        int lit = 0;
        for (int i = 0; row && i < row->numChildren(); ++i)
            lit += row->childAt(i)->name() == "resultScoreBoard_starLit";
        return lit;
    }
    void touch(platform::TouchPhase phase, QPointF design) {
        _app->stage().injectTouch(phase, design * UiManager::scale);
        QCoreApplication::processEvents();
    }
};

struct BoardCase {
    const char* name;
    int current;
    int best;
    const char* currentClass;
    const char* bestClass;
    int lit;
};

class ResultBoardTest : public ResultTest, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(ResultBoardTest, TheBoardShowsThePassScoreThePersonalBestAndStars) {
    const BoardCase& c = GetParam();
    showResult(c.current, c.best);
    EXPECT_EQ(StateManager::currentScreen, ScreenManager::RESULT_SCREEN);
    const QString score = textOf(_app->find("resultScoreBoard"), "resultScoreBoard_score");
    EXPECT_TRUE(
        score.contains(QStringLiteral("<span class='%1'>%2</span>").arg(c.currentClass).arg(c.current)))
        << score.toStdString();
    EXPECT_TRUE(score.contains("分"));
    const QString best = textOf(_app->find("resultScoreBoard"), "resultScoreBoard_best");
    EXPECT_TRUE(
        best.contains(QStringLiteral("个人最高<span class='%1'>%2</span>分").arg(c.bestClass).arg(c.best)))
        << best.toStdString();
    EXPECT_EQ(litStars(), c.lit);
    EXPECT_TRUE(_app->showsText("继续Kelvara"));
    if (c.current == 85) _app->saveScreenshot("practice_result");
}

INSTANTIATE_TEST_SUITE_P(Cases, ResultBoardTest,
                         ::testing::Values(BoardCase{"Zero", 0, 0, "red", "red", 0},
                                           BoardCase{"Nineteen", 19, 70, "green", "green", 1},
                                           BoardCase{"Twenty", 20, 70, "green", "green", 2},
                                           BoardCase{"SeventyNine", 79, 79, "green", "green", 4},
                                           BoardCase{"Eighty", 80, 80, "green", "green", 5},
                                           BoardCase{"NewBest", 85, 85, "green", "green", 5},
                                           BoardCase{"BelowTheBest", 60, 85, "green", "green", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultTest, TheBackAreaLeavesAtTheFirstContact) {
    showResult(80, 80);
    EXPECT_TRUE(_app->showsText("Unit 1"));
    EXPECT_TRUE(_app->showsText("P4"));
    touch(platform::TouchPhase::Began,
          _app->find("resultScreen_back")->getBounds(nullptr).center() / UiManager::scale);
    EXPECT_EQ(ScreenManager::lastRequestedScreen(), ScreenManager::COURSE_SCREEN);
}

TEST_F(ResultTest, TheContinueButtonLeadsBackAlsoWhenTheFingerSlidesOff) {
    showResult(80, 80);
    const QPointF button =
        _app->find("resultScoreBoard_continue")->getBounds(nullptr).center() / UiManager::scale;
    touch(platform::TouchPhase::Began, button);
    touch(platform::TouchPhase::Moved, button + QPointF(0, 300));
    EXPECT_EQ(ScreenManager::lastRequestedScreen(), ScreenManager::RESULT_SCREEN);
    touch(platform::TouchPhase::Ended, button + QPointF(0, 300));
    EXPECT_EQ(ScreenManager::lastRequestedScreen(), ScreenManager::COURSE_SCREEN);
}
