/*
 * Taps through the pages of written test 91 and checks that the answer in memory, the stored
 * answer row and the drawn page agree. Many checks are table driven: a case gives a page, the
 * objects to tap in order and the answer text expected, and one parameterised body runs it. Later
 * tests open the same pages for review or score them, where the right answers appear and taps must
 * change nothing. Answer text has one field per row or left picture, joined by "|", while a grid
 * lists its ticked cells as row_column.
 */
#include "TypesBFixture.h"

using app::EnumOptionButtonType;
using app::QuestionManager;

// Test 91 of unit 91: pages 0 and 1 picture numbering, 2 picture matching, 3 and 4 grid ticking.
namespace {
// Rows count from 0 but k counts from 1, because k is the number that goes into the answer:
// number(9101, 0, 2) puts "2" in the first field.
QString number(int questionId, int row, int k) {
    return QStringLiteral("optionButton_%1_optionButtonsub_%2_%3").arg(questionId).arg(row).arg(k);
}
QString left(int i) {
    return QStringLiteral("LeftOptionPre_9103_%1").arg(i);
}
QString right(const char* letter) {
    return QStringLiteral("RightOptionPre_9103_") + QLatin1String(letter);
}
QString tick(int questionId, int row, int column) {
    return QStringLiteral("optionButton_%1_%2_%3").arg(questionId).arg(row).arg(column);
}

struct PickCase {
    const char* name;
    int page;
    int questionId;
    std::vector<QString> taps;
    QString stored;  // also what the page shows
    bool right;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PickCase; without it a failure would not show the case's name here.
void PrintTo(const PickCase& c, std::ostream* out) {
    *out << c.name;
}

// clang-format off
const PickCase kPicks[] = {
    {"NumberingEveryRowRight", 0, 9101, {number(9101, 0, 2), number(9101, 1, 3), number(9101, 2, 1)}, "2|3|1", true},
    {"NumberingFirstRowOnly", 0, 9101, {number(9101, 0, 2)}, "2||", false},
    {"NumberingChangedPick", 0, 9101, {number(9101, 0, 2), number(9101, 0, 3)}, "3||", false},
    {"NumberingSamePickTwiceStays", 0, 9101, {number(9101, 1, 2), number(9101, 1, 2)}, "|2|", false},
    {"MatchingEveryPairRight", 2, 9103, {left(0), right("B"), left(1), right("A"), left(2), right("C")}, "B|A|C", true},
    {"MatchingAgainReplacesTheLine", 2, 9103, {left(0), right("A"), left(0), right("C")}, "C||", false},
    {"MatchingTwoLeftsToOneRight", 2, 9103, {left(0), right("B"), left(1), right("B")}, "B|B|", false},
    {"MatchingLastLeftUnmatched", 2, 9103, {left(0), right("B"), left(1), right("A")}, "B|A|", false},
    {"MatchingAnotherLeftChosenFirst", 2, 9103, {left(0), left(2), right("C")}, "||C", false},
    {"GridRowMajorWhateverTheOrder", 3, 9104, {tick(9104, 2, 1), tick(9104, 0, 3)}, "0_3|2_1", true},
    {"GridTickedTwiceIsUnticked", 3, 9104, {tick(9104, 1, 1), tick(9104, 1, 1)}, "", false},
    {"GridOneCellMore", 3, 9104, {tick(9104, 0, 3), tick(9104, 2, 1), tick(9104, 1, 0)}, "0_3|1_0|2_1", false},
    {"GridOneCellFewer", 3, 9104, {tick(9104, 2, 1)}, "2_1", false},
};
// clang-format on
}  // namespace

class PickTest : public TypesBTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickTest, EveryChoiceIsStoredAtOnceAndThePageStays) {
    const PickCase& c = GetParam();
    auto& screen = openAt(kWrittenTest, c.page);
    tapAll(c.taps);
    EXPECT_EQ(QuestionManager::list.at(c.page)->userAnswer, c.stored);
    // The optional must hold a value: after a tick is taken off again the row stays with an empty
    // text, which is not the same as having no row.
    EXPECT_EQ(storedAnswer(c.questionId), std::optional<QString>(c.stored));
    EXPECT_EQ(shownAnswer(c.page), c.stored);
    EXPECT_EQ(QuestionManager::judgeQuestion(*QuestionManager::list.at(c.page)), c.right);
    // Lets time pass before looking again, so that a page turn started by the last choice would be
    // caught.
    harness->advance(400);
    EXPECT_EQ(screen.currentPage(), c.page);
}

// The case name becomes part of the test name, so GoogleTest needs it unique within the table and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(StepByStep, PickTest, ::testing::ValuesIn(kPicks),
                         [](const auto& info) { return std::string(info.param.name); });

// A match starts from a left picture. With none chosen the touch must not even create an answer
// row, hence the check for no value rather than for an empty text.
TEST_F(TypesBTest, ARightPictureTouchedFirstDrawsAndStoresNothing) {
    openAt(kWrittenTest, 2);
    tapNamed(right("A"));
    EXPECT_EQ(QuestionManager::list.at(2)->userAnswer, QString());
    EXPECT_FALSE(storedAnswer(9103).has_value());
    EXPECT_EQ(shownAnswer(2), "||");
}

TEST_F(TypesBTest, AChosenLeftPictureShowsItsFrameUntilMatched) {
    openAt(kWrittenTest, 2);
    auto& page = pageAs<app::QuestionType1009>(2);
    tapNamed(left(1));
    EXPECT_EQ(page._currentClickImageId, 1);
    EXPECT_TRUE(page.selectionFrame(1)->visible());
    EXPECT_FALSE(page.selectionFrame(0)->visible());
    // The frame stands 8 outside the 210 picture on each side: the second row's picture starts at
    // 230 + 10 = 240, so the frame starts at 232 and measures 210 + 2 * 8 = 226.
    EXPECT_EQ(page.selectionFrame(1)->bounds(), QRectF(32, 232, 226, 226));
    // A ring of the app's blue shows well clear of the picture's edge, not a hairline.
    const QImage shot = harness->screenshot();
    // Turns player coordinates, 640 across, into screenshot pixels; a shot 1280 wide gives 2.
    const double scale = shot.width() / 640.0;
    const QRectF frame = page.selectionFrame(1)->getBounds(player());
    // Samples 3 in from the frame's left edge, halfway down, which is between that edge and the
    // picture starting 8 in.
    const QPointF ring(frame.left() + 3, frame.center().y());
    EXPECT_EQ(shot.pixelColor(QPoint(int(ring.x() * scale), int(ring.y() * scale))).rgb() & 0xFFFFFF,
              app::UiManager::DARKBLUE & 0xFFFFFF);
    harness->saveScreenshot("player_matching_selected");
    tapNamed(right("A"));
    EXPECT_FALSE(page.selectionFrame(1)->visible());
    EXPECT_EQ(page._currentClickImageId, -1);
}

namespace {
// The boxes are written as sums to show the steps behind them. Number 3 of row 2 stands at x 190 +
// 2 * 150 = 490 and y 2 * 170 + 20 = 360. The last 10 or 29 in y centres a button of 130 or 92 on
// the 150 high picture beside it. A grid's header row and column come first, so the cell in column
// 3 is 4 steps of 122 across.
struct LayoutCase {
    const char* name;
    int page;
    QString element;
    QRectF box;
};
void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.name;
}
// clang-format off
const LayoutCase kLayouts[] = {
    {"ThreePicturesGiveButtons130", 0, number(9101, 2, 3), QRectF(190 + 2 * 150, 2 * 170 + 10 + 10, 130, 130)},
    {"FourPicturesGiveButtons92", 1, number(9102, 3, 4), QRectF(190 + 3 * 112, 3 * 170 + 10 + 29, 92, 92)},
    {"NumberedPictureBeside", 0, "optionImage_9101_1", QRectF(20, 180, 150, 150)},
    {"RightPictureOfThePair", 2, "RightOptionPre_9103_C", QRectF(390, 470, 210, 210)},
    {"GridOfFourColumnsGivesCells124", 3, tick(9104, 2, 3), QRectF(4 * 122 + 10, 3 * 88 + 20, 124, 90)},
    {"PictureLabelIs86High", 4, "lieImage_0", QRectF(204 + 10 + 10, 22, 86 * 4 / 3.0, 86)},
};
// clang-format on
}  // namespace

class LayoutTest : public TypesBTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, StandsWhereItsPageSays) {
    const LayoutCase& c = GetParam();
    openAt(kWrittenTest, c.page);
    platform::DisplayObject* element = findAny(player()->page(c.page), c.element);
    ASSERT_NE(element, nullptr) << c.element.toStdString();
    const QRectF box = element->bounds();
    EXPECT_NEAR(box.x(), c.box.x(), 0.01);
    EXPECT_NEAR(box.y(), c.box.y(), 0.01);
    EXPECT_NEAR(box.width(), c.box.width(), 0.01);
    EXPECT_NEAR(box.height(), c.box.height(), 0.01);
}

INSTANTIATE_TEST_SUITE_P(StepByStep, LayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TypesBTest, AGridStartsWithEveryCellUnticked) {
    openAt(kWrittenTest, 3);
    auto& grid = pageAs<app::QuestionType1010>(3);
    // Three rows of four cells, headers left out, give 12 entries; row 3 is past the end and must
    // give null.
    EXPECT_EQ(grid.blockWidth, 124);
    EXPECT_EQ(grid.AnswerArray.size(), 12);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            ASSERT_NE(grid.cell(r, c), nullptr);
            EXPECT_EQ(grid.cell(r, c)->buttonStatus, EnumOptionButtonType::TABLE_UNSELECTED);
        }
    EXPECT_EQ(grid.cell(3, 0), nullptr);
}

TEST_F(TypesBTest, PictureLabelsShowNoText) {
    openAt(kWrittenTest, 4);
    auto& grid = pageAs<app::QuestionType1010>(4);
    EXPECT_EQ(grid.blockWidth, 206);
    EXPECT_EQ(QuestionManager::totalImageCount, 0);
    EXPECT_NE(findAny(&grid, "lieImage_1"), nullptr);  // "rain.jpg"
    EXPECT_FALSE(harness->showsText("pic/sun.PNG"));
    EXPECT_TRUE(harness->showsText("Monday"));
}

namespace {
// The taps after the redo touch other rows or cells than those before it, so a choice that
// survived would show: Numbering must end as "|3|", and would end as "2|3|1" if the first picks
// were kept.
struct RedoCase {
    const char* name;
    int page;
    int questionId;
    std::vector<QString> before;
    std::vector<QString> after;
    QString cleared;  // what the page shows after redo
    QString stored;   // after the one new choice
};
void PrintTo(const RedoCase& c, std::ostream* out) {
    *out << c.name;
}
// clang-format off
const RedoCase kRedos[] = {
    {"Numbering", 0, 9101, {number(9101, 0, 2), number(9101, 2, 1)}, {number(9101, 1, 3)}, "||", "|3|"},
    {"Matching", 2, 9103, {left(0), right("B"), left(1), right("A")}, {left(2), right("C")}, "||", "||C"},
    {"Grid", 3, 9104, {tick(9104, 0, 3), tick(9104, 2, 1)}, {tick(9104, 1, 2)}, "", "1_2"},
};
// clang-format on
}  // namespace

class RedoTest : public TypesBTest, public ::testing::WithParamInterface<RedoCase> {};

TEST_P(RedoTest, RedoClearsThePageAndTheNextChoiceStartsAfresh) {
    const RedoCase& c = GetParam();
    auto& screen = openAt(kWrittenTest, c.page);
    tapAll(c.before);
    ASSERT_TRUE(screen.oralSwitchControlBar->button2->visible());
    tapObject(screen.oralSwitchControlBar->button2);
    EXPECT_EQ(shownAnswer(c.page), c.cleared);
    // Redo empties the text altogether, so it is not "||" even though the page shows three empty
    // fields; the answer row itself stays.
    EXPECT_EQ(QuestionManager::list.at(c.page)->userAnswer, QString());
    EXPECT_EQ(storedAnswer(c.questionId), std::optional<QString>(QString()));
    tapAll(c.after);
    EXPECT_EQ(QuestionManager::list.at(c.page)->userAnswer, c.stored);
    EXPECT_EQ(storedAnswer(c.questionId), std::optional<QString>(c.stored));
    EXPECT_EQ(shownAnswer(c.page), c.stored);
}

INSTANTIATE_TEST_SUITE_P(StepByStep, RedoTest, ::testing::ValuesIn(kRedos),
                         [](const auto& info) { return std::string(info.param.name); });

// Redo takes off the drawn lines but not the pending choice: left picture 2 stays chosen, so one
// touch on the right completes a match, and the earlier "B" is gone.
TEST_F(TypesBTest, RedoKeepsAChosenLeftPictureChosen) {
    auto& screen = openAt(kWrittenTest, 2);
    tapAll({left(0), right("B"), left(2)});
    tapObject(screen.oralSwitchControlBar->button2);
    auto& page = pageAs<app::QuestionType1009>(2);
    EXPECT_EQ(page._currentClickImageId, 2);
    EXPECT_TRUE(page.selectionFrame(2)->visible());
    tapNamed(right("A"));
    EXPECT_EQ(QuestionManager::list.at(2)->userAnswer, "||A");
}

namespace {
// The saved text and the continue flag must both be in place before the page opens.
// MatchingRestoredLineReplaced starts from "B||C", moves the first line to A and must keep the
// third, giving "A||C".
struct RestoreCase {
    const char* name;
    int page;
    int type;
    int questionId;
    QString saved;
    std::vector<QString> taps;
    QString stored;
};
void PrintTo(const RestoreCase& c, std::ostream* out) {
    *out << c.name;
}
// clang-format off
const RestoreCase kRestores[] = {
    {"Numbering", 0, 1004, 9101, "2||1", {number(9101, 1, 3)}, "2|3|1"},
    {"NumberingChangedRow", 0, 1004, 9101, "2||1", {number(9101, 2, 3)}, "2||3"},
    {"Matching", 2, 1009, 9103, "B||C", {left(1), right("A")}, "B|A|C"},
    {"MatchingRestoredLineReplaced", 2, 1009, 9103, "B||C", {left(0), right("A")}, "A||C"},
    {"Grid", 3, 1010, 9104, "2_1", {tick(9104, 0, 3)}, "0_3|2_1"},
    {"GridRestoredTickTakenOff", 3, 1010, 9104, "0_3|2_1", {tick(9104, 0, 3)}, "2_1"},
};
// clang-format on
}  // namespace

class RestoreTest : public TypesBTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreTest, AContinuedTestShowsTheSavedChoicesAndBuildsOnThem) {
    const RestoreCase& c = GetParam();
    saveAnswer(kWrittenTest, c.type, c.questionId, c.saved);
    QuestionManager::isContinueDoingTest = true;
    openAt(kWrittenTest, c.page);
    EXPECT_EQ(shownAnswer(c.page), c.saved);
    tapAll(c.taps);
    EXPECT_EQ(storedAnswer(c.questionId), std::optional<QString>(c.stored));
    EXPECT_EQ(shownAnswer(c.page), c.stored);
}

INSTANTIATE_TEST_SUITE_P(StepByStep, RestoreTest, ::testing::ValuesIn(kRestores),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TypesBTest, ANewTestShowsNoEarlierAnswer) {
    saveAnswer(kWrittenTest, 1004, 9101, "2|3|1");
    openAt(kWrittenTest, 0);
    EXPECT_EQ(shownAnswer(0), "||");
}

// Review: the player opens on the scored score page; a tile leads back to the page.
class ReviewTest : public TypesBTest {
protected:
    // Save the answers under test before calling this. Both flags must be set before openTest(),
    // which then lands on page 5, after the question pages 0 to 4. The tap on the tile starts the
    // move, and advancing 400 lets it finish.
    app::QuestionScreen& review(int page) {
        QuestionManager::isContinueDoingTest = true;
        QuestionManager::isShowScoreAndTestQuestion = true;
        auto& screen = openTest(kWrittenTest, kUnit);
        EXPECT_EQ(screen.currentPage(), 5);
        tapObject(tile(page));
        harness->advance(400);
        EXPECT_EQ(screen.currentPage(), page);
        return screen;
    }

    // Reads the status directly, because shownAnswer() counts SELECTED buttons while a scored page
    // marks them CORRECT or WRONG. A missing button gives -100, so the caller's comparison fails
    // instead of following a null pointer.
    int state(int page, int row, int k) {
        auto* button = pageAs<app::QuestionType1004>(page).numberButton(row, k);
        return button ? button->buttonStatus : -100;
    }
};

// The key is "2|3|1" and the saved answer "2|1|". Row 0 is right, so its 2 is CORRECT; row 1 shows
// the wrong 1 beside the right 3; row 2 was left empty and still shows its right 1. Tile status is
// 2 here and 1 for a question answered right.
TEST_F(ReviewTest, NumberingShowsEveryRightNumberAndTheWrongPicks) {
    saveAnswer(kWrittenTest, 1004, 9101, "2|1|");
    review(0);
    EXPECT_EQ(tile(0)->status(), 2);
    const int expected[3][3] = {
        {EnumOptionButtonType::UNSELECTED, EnumOptionButtonType::CORRECT, EnumOptionButtonType::UNSELECTED},
        {EnumOptionButtonType::WRONG, EnumOptionButtonType::UNSELECTED, EnumOptionButtonType::CORRECT},
        {EnumOptionButtonType::CORRECT, EnumOptionButtonType::UNSELECTED, EnumOptionButtonType::UNSELECTED},
    };
    for (int r = 0; r < 3; ++r)
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(state(0, r, k), expected[r][k - 1]) << r << "," << k;
    tapNamed(number(9101, 2, 2));
    EXPECT_EQ(state(0, 2, 2), EnumOptionButtonType::UNSELECTED);
    EXPECT_EQ(QuestionManager::list.at(0)->userAnswer, "2|1|");
}

// The user's lines stay and the key comes in a block 60 below the three rows of 230, at 750.
// During a sitting the touches at the end would give "C|A|C"; here they must not even choose a
// left picture.
TEST_F(ReviewTest, MatchingShowsTheReferenceBlockAndTakesNoTouches) {
    saveAnswer(kWrittenTest, 1009, 9103, "B|A|C");
    review(2);
    EXPECT_EQ(tile(2)->status(), 1);
    auto& page = pageAs<app::QuestionType1009>(2);
    ASSERT_NE(page.answerSprite, nullptr);
    EXPECT_TRUE(page.answerSprite->visible());
    EXPECT_EQ(page.answerSprite->y(), 3 * 230 + 60);
    EXPECT_TRUE(harness->showsText(QStringLiteral("参考答案：")));
    EXPECT_EQ(shownAnswer(2), "B|A|C");
    tapAll({left(0), right("C")});
    EXPECT_EQ(shownAnswer(2), "B|A|C");
    EXPECT_EQ(page._currentClickImageId, -1);
    EXPECT_EQ(storedAnswer(9103), std::optional<QString>("B|A|C"));
}

TEST_F(ReviewTest, GridShowsTheRightTicksBelowAndTakesNoTaps) {
    saveAnswer(kWrittenTest, 1010, 9104, "0_3");
    review(3);
    EXPECT_EQ(tile(3)->status(), 2);
    auto& grid = pageAs<app::QuestionType1010>(3);
    ASSERT_NE(grid.answerSprite, nullptr);
    EXPECT_TRUE(grid.answerSprite->visible());
    // Four rows of 88, the headers and three rows of cells, then a gap of 60: 412.
    EXPECT_EQ(grid.answerSprite->y(), 4 * 88 + 60);
    // The block's cells in row-major order: corner and headers first, then the twelve cells.
    QStringList ticked;
    for (int i = 0; i < grid.answerSprite->numChildren(); ++i) {
        // The cast skips children that are not buttons. Ticks are told by position: cells start 40
        // lower in the block than on the page, so 0_3 is at x 498, y 148 and 2_1 at x 254, y 324.
        auto* cell = dynamic_cast<app::OptionSquareButtonItem*>(grid.answerSprite->childAt(i));
        if (cell && cell->buttonStatus == EnumOptionButtonType::TABLE_SELECTED)
            ticked.append(QStringLiteral("%1,%2").arg(cell->x()).arg(cell->y()));
    }
    EXPECT_EQ(ticked, QStringList({QStringLiteral("%1,%2").arg(4 * 122 + 10).arg(88 + 20 + 40),
                                   QStringLiteral("%1,%2").arg(2 * 122 + 10).arg(3 * 88 + 20 + 40)}));
    tapNamed(tick(9104, 1, 1));
    EXPECT_EQ(shownAnswer(3), "0_3");
    EXPECT_EQ(QuestionManager::list.at(3)->userAnswer, "0_3");
}

TEST_F(TypesBTest, ScoringShowsTheKeysAndEndsTheChoices) {
    auto& screen = openAt(kWrittenTest, 0);
    tapAll({number(9101, 0, 2), number(9101, 1, 3), number(9101, 2, 1)});
    // Five drags lead from page 0 past the unanswered pages to the score page; pages 2 and 4 must
    // show their answer blocks all the same.
    for (int i = 0; i < 5; ++i) dragStrip(200);
    ASSERT_EQ(screen.currentPage(), 5);
    EXPECT_EQ(tile(0)->status(), 1);
    EXPECT_TRUE(harness->showsText(QStringLiteral(">20<")));  // one right of five
    EXPECT_EQ(pageAs<app::QuestionType1004>(0).numberButton(0, 2)->buttonStatus,
              EnumOptionButtonType::CORRECT);
    EXPECT_TRUE(pageAs<app::QuestionType1009>(2).answerSprite->visible());
    EXPECT_TRUE(pageAs<app::QuestionType1010>(4).answerSprite->visible());
}

// The buttons of a row and the cells of a grid stand close together: a tap near one's edge is its own.
TEST_F(TypesBTest, ATapNearAnEdgeBelongsToThatButton) {
    // Cells are 124 wide but step by 122, so neighbours overlap by 2, and a touch 6 inside the
    // edge is clear of that strip. The touch goes by stage position, not by name, and scale turns
    // the 6 into stage units. The second touch hits the same cell and must untick it.
    openAt(kWrittenTest, 3);
    auto* cell = findAny(player(), tick(9104, 1, 1));
    ASSERT_NE(cell, nullptr);
    const QRectF box = cell->getBounds(nullptr);
    harness->touchAtStage(QPointF(box.right() - 6 * app::UiManager::scale, box.center().y()));
    harness->advance(20);
    EXPECT_EQ(QuestionManager::list.at(3)->userAnswer, "1_1");
    harness->touchAtStage(QPointF(box.left() + 6 * app::UiManager::scale, box.center().y()));
    harness->advance(20);
    EXPECT_EQ(QuestionManager::list.at(3)->userAnswer, QString());
}

// A picture that cannot be loaded leaves its place empty; the rest of the page works.
TEST_F(TypesBTest, MissingPicturesLeaveTheirPlacesEmpty) {
    for (const char* file : {"n2.png", "l2.png", "r1.png"})
        ASSERT_TRUE(platform::Storage::removeFile(unitDir(kUnit) + "/pic/" + QLatin1String(file)));
    openAt(kWrittenTest, 0);
    EXPECT_EQ(QuestionManager::totalImageCount, 0);
    EXPECT_EQ(findAny(player(), "optionImage_9101_1"), nullptr);
    tapNamed(number(9101, 1, 3));
    EXPECT_EQ(QuestionManager::list.at(0)->userAnswer, "|3|");

    EXPECT_EQ(findAny(player(), left(1)), nullptr);
    EXPECT_EQ(findAny(player(), right("A")), nullptr);
    dragStrip(200);
    dragStrip(200);
    ASSERT_EQ(player()->currentPage(), 2);
    // Letters follow the place, not the pictures that loaded: with A missing the others stay B and
    // C, and the second field stays empty.
    tapAll({left(0), right("B"), left(2), right("C")});
    EXPECT_EQ(QuestionManager::list.at(2)->userAnswer, "B||C");
}
