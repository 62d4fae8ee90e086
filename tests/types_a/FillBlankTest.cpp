#include <QCoreApplication>
#include <QKeyEvent>
#include <QTextEdit>

#include "platform/ui/TextArea.h"

#include "TypesFixture.h"
#include "event/QuestionEvent.h"
#include "model/question/Params.h"
#include "view/question/questiontype/QuestionType1002.h"
#include "view/question/questiontype/element/FillBlankAnswer.h"

using app::QuestionManager;

class FillBlankTest : public TypesTest {
protected:
    app::QuestionType1002* fillPage(int index) const { return pageAt<app::QuestionType1002>(index); }
    platform::TextArea* input(int questionId) const {
        return dynamic_cast<platform::TextArea*>(
            findAny(player(), QStringLiteral("textInputTxt_%1").arg(questionId)));
    }
    // Focus on the input, the text typed, then a tap above it on the page takes the focus away.
    void typeInto(int questionId, const QString& text) {
        platform::TextArea* area = input(questionId);
        ASSERT_NE(area, nullptr);
        tapObject(area);
        ASSERT_TRUE(area->hasFocus());
        area->setText(text);
        harness->tap({320, 300});
    }
    static void press(QWidget* widget, int key, const QString& text) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(widget, &down);
    }
};

TEST_F(FillBlankTest, ASectionPictureWithACapitalExtensionPutsEveryPageInPictureMode) {
    open(916);
    for (int page : {0, 1}) {
        ASSERT_NE(fillPage(page), nullptr);
        EXPECT_TRUE(fillPage(page)->isPictureMode()) << page;
    }
    app::QuestionType1002* first = fillPage(0);
    platform::DisplayObject* picture = first->_container->childByName("questionImage");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->x(), 30);
    EXPECT_EQ(picture->y(), 20);
    EXPECT_EQ(picture->width(), 570);
    EXPECT_EQ(picture->height(), 285);
    // The block stands on the page, 10 below the scroll area, which ends at the bottom of the card.
    const double card = QuestionManager::containerHeightWithOutBottomBar - 200 - 30;
    EXPECT_EQ(first->_container->y() + first->_container->height(), card);
    EXPECT_EQ(first->_answer->parent(), first);
    EXPECT_EQ(first->_answer->y(), card + 10);
    EXPECT_EQ(first->_answer->x(), 45);
    EXPECT_EQ(first->childByName("sectionProgress")->y(), 50);
    // The second page shows the section's picture, not its own text.
    EXPECT_NE(fillPage(1)->_container->childByName("questionImage"), nullptr);
    EXPECT_FALSE(harness->showsText(QStringLiteral("What colour?")));
}

TEST_F(FillBlankTest, TextModeShowsTheQuestionInTheScrollingBlock) {
    open(917);
    app::QuestionType1002* page = fillPage(0);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isPictureMode());
    EXPECT_EQ(page->_answer->parent(), page->_container);
    EXPECT_EQ(page->_answer->x(), 45);
    EXPECT_EQ(page->_answer->y(), 40);
    EXPECT_TRUE(page->_answer->_displayTxt->text().contains("I have a new ___.<br/>It is red."));
    EXPECT_EQ(page->_answer->_answer1Txt->height(), 150);
    EXPECT_EQ(page->_answer->_answer1Txt->width(), 540 - 55);
    EXPECT_EQ(page->childByName("sectionProgress"), nullptr);
}

TEST_F(FillBlankTest, LeavingTheInputSavesItsTextWithoutTurningThePage) {
    auto& screen = open(916);
    app::BusListeners bus;
    std::vector<app::Params> sent;
    bus.listen(app::QuestionEvent::QEUSTIONTYPE_1002_FOCUS_OUT,
               [&sent](const app::BusEvent& event) { sent.push_back(event.data.value<app::Params>()); });
    typeInto(9601, "a dog");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].currentQuestionIndex, 0);
    EXPECT_EQ(sent[0].questionId, 9601);
    EXPECT_EQ(sent[0].userAnswer, "a dog");
    EXPECT_EQ(sent[0].typeIdx, -1);
    EXPECT_EQ(sent[0].idx, -1);
    EXPECT_EQ(QuestionManager::list.at(0)->userAnswer, "a dog");
    EXPECT_EQ(storedAnswer(9601), "a dog");
    EXPECT_EQ(answerRow(9601)->value("questionType").toInt(), 1002);
    harness->advance(400);
    EXPECT_EQ(screen.currentPage(), 0);
}

TEST_F(FillBlankTest, FocusingAndLeavingAnEmptyInputStoresEmptyText) {
    open(916);
    ASSERT_FALSE(answerRow(9601).has_value());
    typeInto(9601, "");
    ASSERT_TRUE(answerRow(9601).has_value());
    EXPECT_EQ(storedAnswer(9601), "");
}

TEST_F(FillBlankTest, LineBreaksAndAngleBracketsNeverReachTheAnswer) {
    open(917);
    platform::TextArea* area = input(9701);
    ASSERT_NE(area, nullptr);
    tapObject(area);
    for (auto [key, text] :
         {std::pair{Qt::Key_A, "a"}, std::pair{Qt::Key_Return, "\r"}, std::pair{Qt::Key_Less, "<"},
          std::pair{Qt::Key_Greater, ">"}, std::pair{Qt::Key_B, "b"}})
        press(area->textEdit(), key, QString::fromLatin1(text));
    EXPECT_EQ(area->text(), "ab");
    // Pasted text loses them too.
    area->textEdit()->insertPlainText("c\nd<e>\r");
    EXPECT_EQ(area->text(), "abcde");
}

namespace {
struct JudgeCase {
    const char* name;
    const char* saved;
    bool right;
};
const JudgeCase kJudged[] = {
    {"FirstAlternative", "dog", true}, {"SecondAlternative", "a dog", true},
    {"BlanksAround", "  dog  ", true}, {"OtherCase", "Dog", false},
    {"OtherWord", "cat", false},       {"BothAlternatives", "dog|a dog", false},
    {"Unanswered", "", false},
};
}  // namespace

class FillBlankJudgeTest : public FillBlankTest, public ::testing::WithParamInterface<JudgeCase> {};

TEST_P(FillBlankJudgeTest, ReviewShowsTheAcceptedAnswersAndColoursTheSavedOne) {
    openWith(916, {{9601, QString::fromLatin1(GetParam().saved)}}, true);
    app::FillBlankAnswer* block = fillPage(0)->_answer;
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->_answer1Txt->text(), GetParam().saved);
    EXPECT_EQ(block->_answer1Txt->format().color,
              GetParam().right ? app::UiManager::DEEPGREEN : app::UiManager::DEEPRED);
    EXPECT_TRUE(block->_correctLabel->visible());
    EXPECT_EQ(block->_correctLabel->text(), QStringLiteral("正确答案:"));
    EXPECT_TRUE(block->_answer2Txt->visible());
    EXPECT_EQ(block->_answer2Txt->text(), "dog/a dog");
    EXPECT_EQ(tile(0)->status(), GetParam().right ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Answers, FillBlankJudgeTest, ::testing::ValuesIn(kJudged),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FillBlankTest, AfterScoringEveryEditIsUndoneAndLeavingStillSavesTheSameText) {
    auto& screen = open(916);
    showPage(1);
    typeInto(9602, "blue");
    showPage(2);  // the score page scores the test
    ASSERT_TRUE(QuestionManager::isForbidChangeAnswer);
    app::FillBlankAnswer* block = fillPage(1)->_answer;
    EXPECT_TRUE(block->_answer2Txt->visible());
    EXPECT_EQ(block->_answer1Txt->format().color, app::UiManager::DEEPRED);

    tapObject(tile(1));
    harness->advance(400);
    ASSERT_EQ(screen.currentPage(), 1);
    typeInto(9602, "red");
    EXPECT_EQ(block->_answer1Txt->text(), "blue");
    EXPECT_EQ(storedAnswer(9602), "blue");
}

TEST_F(FillBlankTest, ContinuingShowsTheSavedTextUnjudged) {
    openWith(917, {{9701, "ruler"}}, false);
    app::FillBlankAnswer* block = fillPage(0)->_answer;
    EXPECT_EQ(block->_answer1Txt->text(), "ruler");
    EXPECT_EQ(block->_answer1Txt->format().color, 0x000000u);
    EXPECT_FALSE(block->_answer2Txt->visible());
    EXPECT_FALSE(block->_correctLabel->visible());
}

namespace {
struct LiftCase {
    const char* name;
    int test;
    int questionId;
    double lift;
};
const LiftCase kLifts[] = {{"PictureMode", 916, 9601, 450}, {"TextMode", 917, 9701, 200}};
}  // namespace

class FillBlankLiftTest : public FillBlankTest, public ::testing::WithParamInterface<LiftCase> {};

TEST_P(FillBlankLiftTest, TheSoftKeyboardLiftsTheStripTheTopBarAndTheHeader) {
    auto& screen = open(GetParam().test);
    platform::DisplayObject* parts[] = {&strip(), screen.topNavBar, screen.header()};
    double before[3];
    for (int i = 0; i < 3; ++i) before[i] = parts[i]->y();
    auto& device = platform::Device::instance();

    // Only the input that holds the focus moves the screen.
    device.notifySoftKeyboard(true);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(parts[i]->y(), before[i]) << i;
    device.notifySoftKeyboard(false);

    tapObject(input(GetParam().questionId));
    device.notifySoftKeyboard(true);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(parts[i]->y(), before[i] - GetParam().lift) << i;
    device.notifySoftKeyboard(false);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(parts[i]->y(), before[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Modes, FillBlankLiftTest, ::testing::ValuesIn(kLifts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FillBlankTest, AMissingPictureLeavesTheBlockWorking) {
    auto& screen = open(915);
    EXPECT_TRUE(screen.isShowingPages());
    app::QuestionType1002* page = fillPage(4);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isPictureMode());
    EXPECT_EQ(page->_container->childByName("questionImage"), nullptr);
    showPage(4);
    typeInto(9651, "one");
    EXPECT_EQ(storedAnswer(9651), "one");
}

TEST_F(FillBlankTest, AClosedPlayersBlocksNoLongerHearTheKeyboard) {
    open(917);
    tapObject(input(9701));
    harness->pressBack();
    tapPopupButton(QStringLiteral("确定"));
    harness->advance(400);
    ASSERT_EQ(player(), nullptr);
    platform::Device::instance().notifySoftKeyboard(true);
    platform::Device::instance().notifySoftKeyboard(false);
    SUCCEED();
}
