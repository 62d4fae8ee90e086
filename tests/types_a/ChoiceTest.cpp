#include "TypesFixture.h"
#include "view/question/questiontype/QuestionType1005.h"
#include "view/question/questiontype/QuestionType1006.h"
#include "view/question/questiontype/QuestionType1007.h"
#include "view/question/questiontype/QuestionType1008.h"

using app::EnumOptionButtonType;
using app::QuestionManager;

namespace {

// A tap on an option of a one-tap page: the answer is stored within the tap and the page turns.
struct TapCase {
    const char* name;
    int test;
    int page;
    const char* tapped;
    int questionId;
    const char* answer;
    const char* others;  // letters of the options left unselected
};
const TapCase kTaps[] = {
    {"BadgeOfSingleChoice", 910, 0, "optionButton_9101_B", 9101, "B", "AC"},
    {"TextOfSingleChoice", 910, 1, "optionTxt_9102_C", 9102, "C", "ABD"},
    {"PictureOption", 910, 2, "optionImage_9121_A", 9121, "A", "B"},
    {"UnderAQuestionPicture", 910, 3, "optionTxt_9111_A", 9111, "A", "B"},
    {"Tick", 912, 0, "optionButton_9301_A", 9301, "A", "B"},
    {"Cross", 912, 1, "optionButton_9302_B", 9302, "B", "A"},
    {"SharedPictureOption", 914, 1, "optionButton_9502_D", 9502, "D", "ABC"},
};

}  // namespace

class TapTest : public TypesTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTest, StoresTheLetterAndTurnsThePage) {
    const TapCase& c = GetParam();
    auto& screen = open(c.test);
    showPage(c.page);
    ASSERT_EQ(screen.currentPage(), c.page);
    tapNamed(QString::fromLatin1(c.tapped));
    EXPECT_EQ(QuestionManager::list.at(c.page)->userAnswer, c.answer);
    EXPECT_EQ(storedAnswer(c.questionId), c.answer);
    EXPECT_EQ(state(c.questionId, c.answer), EnumOptionButtonType::SELECTED);
    for (const char* letter = c.others; *letter; ++letter)
        EXPECT_EQ(state(c.questionId, QString(QChar(*letter))), EnumOptionButtonType::UNSELECTED) << *letter;
    harness->advance(400);
    EXPECT_EQ(screen.currentPage(), c.page + 1);
}

INSTANTIATE_TEST_SUITE_P(Choice, TapTest, ::testing::ValuesIn(kTaps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TypesTest, AnotherTapReplacesTheAnswerOfAPageNotYetScored) {
    auto& screen = open(914);
    tapNamed("optionButton_9501_B");
    harness->advance(400);
    strip().scrollToPosition(0, 0, 0);
    tapNamed("optionButton_9501_C");
    EXPECT_EQ(storedAnswer(9501), "C");
    EXPECT_EQ(state(9501, "B"), EnumOptionButtonType::UNSELECTED);
    EXPECT_EQ(state(9501, "C"), EnumOptionButtonType::SELECTED);
    harness->advance(400);
    EXPECT_EQ(screen.currentPage(), 1);
}

// Single choice with badges.

TEST_F(TypesTest, QuestionPictureIsSizedByItsAspect) {
    open(910);
    struct {
        int questionId;
        double x, y, width, height;
    } const expected[] = {{9111, 20, 20, 560, 140}, {9112, 150, 20, 300, 300}};
    for (const auto& e : expected) {
        auto* page = pageAt<app::QuestionType1005>(e.questionId == 9111 ? 3 : 4);
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->_questionImage, nullptr) << e.questionId;
        EXPECT_EQ(page->_questionImage->x(), e.x) << e.questionId;
        EXPECT_EQ(page->_questionImage->y(), e.y) << e.questionId;
        EXPECT_EQ(page->_questionImage->width(), e.width) << e.questionId;
        EXPECT_EQ(page->_questionImage->height(), e.height) << e.questionId;
        // No question text; the first badge 30 below the empty line 20 under the picture.
        EXPECT_TRUE(page->_displayTxt->text().isEmpty());
        EXPECT_EQ(findAny(page, QStringLiteral("optionButton_%1_A").arg(e.questionId))->y(),
                  e.y + e.height + 20 + 30);
    }
}

TEST_F(TypesTest, ProgressStripStaysOnThePageWhileTheOptionsScroll) {
    open(910);
    auto* page = pageAt<app::QuestionType1005>(1);
    ASSERT_NE(page, nullptr);
    platform::DisplayObject* progress = page->childByName("sectionProgress");
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->y(), 10);
    EXPECT_EQ(page->_container->childByName("sectionProgress"), nullptr);
    EXPECT_EQ(page->_container->x(), 10);
    EXPECT_EQ(page->_container->y(), 50);
    EXPECT_EQ(page->_container->width(), 580);
    // A section of one question has none.
    EXPECT_EQ(pageAt<app::QuestionType1005>(2)->childByName("sectionProgress"), nullptr);
}

// True or false.

TEST_F(TypesTest, TrueOrFalsePictureIsSizedByItsAspect) {
    open(912);
    struct {
        int page;
        double x, width, height;
    } const expected[] = {{2, 60, 500, 125}, {3, 247.5, 125, 250}};
    for (const auto& e : expected) {
        auto* page = pageAt<app::QuestionType1006>(e.page);
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->_questionImage, nullptr);
        EXPECT_EQ(page->_questionImage->x(), e.x) << e.page;
        EXPECT_EQ(page->_questionImage->y(), 40) << e.page;
        EXPECT_EQ(page->_questionImage->width(), e.width) << e.page;
        EXPECT_EQ(page->_questionImage->height(), e.height) << e.page;
        auto* tick = findAny(page, QStringLiteral("optionButton_%1_A").arg(9301 + e.page));
        ASSERT_NE(tick, nullptr);
        EXPECT_EQ(tick->x(), 128);
        EXPECT_EQ(tick->y(), 40 + e.height + 20 + 30);
        EXPECT_EQ(findAny(page, QStringLiteral("optionButton_%1_B").arg(9301 + e.page))->x(), 384);
    }
}

// Shared-picture choice.

TEST_F(TypesTest, EveryPageOfTheSectionShowsTheFirstQuestionsPictureAndOptions) {
    open(914);
    const double height = QuestionManager::containerHeightWithBottomBar;
    for (int page = 0; page < 4; ++page) {
        auto* shown = pageAt<app::QuestionType1008>(page);
        ASSERT_NE(shown, nullptr);
        platform::DisplayObject* picture = shown->_container->childByName("sharedImage");
        ASSERT_NE(picture, nullptr);
        // 1600 x 400 at the height H - 260 would be wider than the page: 640 wide, the height kept.
        EXPECT_EQ(picture->width(), 640);
        EXPECT_EQ(picture->height(), height - 260);
        EXPECT_EQ(picture->x(), 0);
        EXPECT_EQ(picture->y(), 40);
        const int id = 9501 + page;
        auto* options = dynamic_cast<app::OptionSquareButtonItem*>(
            findAny(shown, QStringLiteral("optionButton_%1_D").arg(id)));
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->optionTxt->text(), "fish");
        EXPECT_EQ(options->x(), 40);
        EXPECT_EQ(options->y(), height - 80);
        EXPECT_EQ(findAny(shown, QStringLiteral("optionButton_%1_C").arg(id))->x(), 440);
        EXPECT_EQ(findAny(shown, QStringLiteral("optionButton_%1_C").arg(id))->y(), height - 160);
        EXPECT_EQ(findAny(shown, QStringLiteral("optionButton_%1_E").arg(id)), nullptr);
        ASSERT_NE(shown->_numberBadge, nullptr);
        EXPECT_EQ(shown->_numberBadge->x(), 45);
        EXPECT_EQ(shown->_numberBadge->y(), height - 220);
        EXPECT_EQ(labelOf(shown->_numberBadge), QString::number(page + 1));
        EXPECT_EQ(shown->_numberBadge->buttonStatus, EnumOptionButtonType::UNSELECTED);
        // The section's strip scrolls with the picture: four bars, this page's the third for page 2.
        platform::DisplayObject* progress = shown->_container->childByName("sectionProgress");
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(progress->y(), 20);
        EXPECT_EQ(progress->numChildren(), 4);
    }
    // A picture that fits: as high as H - 260, as wide as its aspect gives, centred.
    auto* single = pageAt<app::QuestionType1008>(4);
    platform::DisplayObject* square = single->_container->childByName("sharedImage");
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->width(), height - 260);
    EXPECT_EQ(square->x(), (640 - (height - 260)) / 2);
    EXPECT_EQ(single->_container->childByName("sectionProgress"), nullptr);
}

// Letter recognition.

TEST(LetterDrawTest, TheRightLetterIsAlwaysShownAndNeverFirstInItsCase) {
    for (int round = 0; round < 300; ++round) {
        const QStringList lower = app::QuestionType1007::drawLetters("b");
        ASSERT_EQ(lower.size(), 12);
        EXPECT_TRUE(lower.contains("b"));
        EXPECT_NE(lower.first(), "b");
        EXPECT_EQ(lower.join(QString()), lower.join(QString()).toLower());
        const QStringList upper = app::QuestionType1007::drawLetters("Q");
        EXPECT_TRUE(upper.contains("Q"));
        EXPECT_NE(upper.first(), "Q");
        EXPECT_EQ(upper.join(QString()), upper.join(QString()).toUpper());
        EXPECT_EQ(QSet<QString>(upper.begin(), upper.end()).size(), 12);
    }
    // A right answer that is no Latin letter cannot be drawn; the draw still ends.
    EXPECT_EQ(app::QuestionType1007::drawLetters("7").size(), 12);
    EXPECT_EQ(app::QuestionType1007::drawLetters({}).size(), 12);
}

TEST_F(TypesTest, LetterTapStoresThePlaceAndTheShownLetters) {
    auto& screen = open(913);
    auto* page = pageAt<app::QuestionType1007>(0);
    ASSERT_NE(page, nullptr);
    const double height = QuestionManager::containerHeightWithBottomBar;
    QStringList shown;
    for (int i = 0; i < 12; ++i) {
        auto* each = dynamic_cast<app::OptionSquareButtonItem*>(
            findAny(page, "optionButton_9401_" + QuestionManager::NumtoLetter(i + 1)));
        ASSERT_NE(each, nullptr) << i;
        EXPECT_EQ(each->x(), 20 + (i % 6) * 100) << i;
        EXPECT_EQ(each->y(), height - (2 - i / 6) * 80) << i;
        EXPECT_EQ(each->width(), 90);
        shown.append(each->optionTxt->text());
    }
    EXPECT_EQ(shown, page->_distracters);
    tapNamed("optionButton_9401_E");
    const QString answer = "E|" + shown.join(',');
    EXPECT_EQ(QuestionManager::list.at(0)->userAnswer, answer);
    EXPECT_EQ(storedAnswer(9401), answer);
    EXPECT_EQ(state(9401, "E"), EnumOptionButtonType::SELECTED);
    EXPECT_EQ(state(9401, "A"), EnumOptionButtonType::UNSELECTED);
    harness->advance(400);
    EXPECT_EQ(screen.currentPage(), 1);
}

TEST_F(TypesTest, LetterPromptIsCentredWithItsBreaksAndSlashes) {
    open(913);
    auto* page = pageAt<app::QuestionType1007>(1);
    ASSERT_NE(page, nullptr);
    const QString html = page->_displayTxt->text();
    EXPECT_TRUE(html.contains("Find/Q<br/>the letter")) << html.toStdString();
    EXPECT_TRUE(html.contains("fontSizeMax"));
    EXPECT_EQ(page->_displayTxt->y(), 100);
    EXPECT_DOUBLE_EQ(page->_displayTxt->x(), (640 - page->_displayTxt->textWidth()) / 2);
}

// A page whose question picture fails to load offers nothing to answer, and the player still opens.

TEST_F(TypesTest, AMissingQuestionPictureLeavesNothingToAnswer) {
    auto& screen = open(915);
    EXPECT_TRUE(screen.isShowingPages());
    EXPECT_EQ(QuestionManager::totalImageCount, 0);
    // 9152's picture exists, but in another unit's folder.
    for (int questionId : {9151, 9152, 9351, 9551})
        for (const char* letter : {"A", "B"}) EXPECT_EQ(state(questionId, letter), -100) << questionId;
    EXPECT_EQ(pageAt<app::QuestionType1008>(3)->_numberBadge, nullptr);
}
