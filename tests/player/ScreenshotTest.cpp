#include "PlayerFixture.h"
#include "view/element/PracticeItemRecordButton.h"
#include "view/question/questiontype/QuestionType2001.h"

using app::QuestionManager;

TEST_F(PlayerTest, PictureOptionsWaitForTheirPicturesAndAFailedOneLeavesItsPlace) {
    app::StateManager::unitId = 90;
    app::StateManager::testId = 81;
    app::QuestionData().getTestQuestion(81);
    app::ScreenManager::gotoScreen(app::ScreenManager::QUESTION_SCREEN);
    harness->advance(300 + 500);  // started: the pages are built and their pictures requested
    ASSERT_NE(player(), nullptr);
    harness->advance(400);
    EXPECT_TRUE(player()->isShowingPages());
    EXPECT_EQ(QuestionManager::totalImageCount, 0);
    auto* red = harness->find("optionImage_8101_A");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->width(), 200);
    EXPECT_EQ(red->height(), 200);
    EXPECT_EQ(harness->find("optionImage_8101_C"), nullptr);
    harness->saveScreenshot("player_1001_pictures");

    tapNamed("optionButton_8101_C");  // the badge of the missing picture still answers
    EXPECT_EQ(QuestionManager::list.at(0)->userAnswer, "C");
}

TEST_F(PlayerTest, ReadAloudPageAfterAScoredRecording) {
    openTest(82, 90);
    engine->setScript(Engine::Script().setWordScores({4, 9}).setMicrophone(false));
    auto* page = dynamic_cast<app::QuestionType2001*>(player()->page(0));
    ASSERT_NE(page, nullptr);
    tapObject(page->_recordBtn);
    harness->advance(13000);
    EXPECT_TRUE(page->_displayTxt->text().contains("<span class='red'>Good </span>"));
    harness->saveScreenshot("player_2001_scored");
}
