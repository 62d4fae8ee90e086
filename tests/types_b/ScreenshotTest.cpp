#include "TypesBFixture.h"
#include "view/element/PracticeItemRecordButton.h"

using app::QuestionManager;

namespace {
QString number(int row, int k) {
    return QStringLiteral("optionButton_9101_optionButtonsub_%1_%2").arg(row).arg(k);
}
}  // namespace

// One picture of each page, answered part of the way, and the reference blocks after scoring.
TEST_F(TypesBTest, NumberingPage) {
    openAt(kWrittenTest, 0);
    tapNamed(number(0, 2));
    tapNamed(number(1, 1));
    harness->saveScreenshot("types_b_1004");
}

TEST_F(TypesBTest, NumberingPageScored) {
    saveAnswer(kWrittenTest, 1004, 9101, "2|1|");
    QuestionManager::isContinueDoingTest = true;
    QuestionManager::isShowScoreAndTestQuestion = true;
    openTest(kWrittenTest, kUnit);
    tapObject(tile(0));
    harness->advance(400);
    harness->saveScreenshot("types_b_1004_scored");
}

TEST_F(TypesBTest, MatchingPage) {
    openAt(kWrittenTest, 2);
    tapAll({"LeftOptionPre_9103_0", "RightOptionPre_9103_B", "LeftOptionPre_9103_1", "RightOptionPre_9103_B",
            "LeftOptionPre_9103_2"});
    harness->saveScreenshot("types_b_1009");
}

TEST_F(TypesBTest, MatchingReferenceBlock) {
    saveAnswer(kWrittenTest, 1009, 9103, "B|C|");
    QuestionManager::isContinueDoingTest = true;
    QuestionManager::isShowScoreAndTestQuestion = true;
    openTest(kWrittenTest, kUnit);
    tapObject(tile(2));
    harness->advance(400);
    auto& page = pageAs<app::QuestionType1009>(2);
    page._container->scrollToPosition(0, page._container->maxVerticalScrollPosition() - 150, 0);
    harness->advance(20);
    harness->saveScreenshot("types_b_1009_scored");
}

TEST_F(TypesBTest, GridPage) {
    openAt(kWrittenTest, 3);
    tapAll({"optionButton_9104_0_3", "optionButton_9104_2_1", "optionButton_9104_1_0"});
    harness->saveScreenshot("types_b_1010");
}

TEST_F(TypesBTest, GridReferenceBlockWithPictureLabels) {
    saveAnswer(kWrittenTest, 1010, 9105, "0_1");
    QuestionManager::isContinueDoingTest = true;
    QuestionManager::isShowScoreAndTestQuestion = true;
    openTest(kWrittenTest, kUnit);
    tapObject(tile(4));
    harness->advance(400);
    harness->saveScreenshot("types_b_1010_scored");
}

TEST_F(TypesBTest, PromptPageScored) {
    openAt(kSpokenTest, 0);
    harness->saveScreenshot("types_b_2002");
    engine->setScript(Engine::Script().setWordScores({6, 8, 3, 9}).setMicrophone(false));
    auto& page = pageAs<app::QuestionType2002>(0);
    tapObject(page._recordBtn);
    harness->advance(15000);
    harness->saveScreenshot("types_b_2002_scored");
}

TEST_F(TypesBTest, PromptPagesWithoutSoundAndWithAPictureAlone) {
    openAt(kSpokenTest, 1);
    harness->saveScreenshot("types_b_2002_no_sound");
    dragStrip(200);
    harness->saveScreenshot("types_b_2002_picture_alone");
    // Recording: the reference answer shows where the prompt text stood empty.
    engine->setScript(Engine::Script().setOutcome(Engine::Outcome::NeverAnswers).setMicrophone(false));
    tapObject(pageAs<app::QuestionType2002>(2)._recordBtn);
    harness->advance(2500);
    harness->saveScreenshot("types_b_2002_picture_alone_recording");
}

TEST_F(TypesBTest, FreeAnswerPage) {
    openAt(kSpokenTest, 3);
    harness->saveScreenshot("types_b_2003");
}
