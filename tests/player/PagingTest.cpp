#include "PlayerFixture.h"

using app::QuestionManager;
using app::StateManager;

namespace {
struct DragCase {
    const char* name;
    int fromPage;
    double units;  // how far the strip is pulled towards later pages
    int toPage;
};

// 640 / 9 is about 71.1 units: a shorter drag springs back.
const DragCase kDrags[] = {
    {"Forward71StaysOnPage3", 3, 71, 3},
    {"Forward72GoesToPage4", 3, 72, 4},
    {"Back71StaysOnPage3", 3, -71, 3},
    {"Back72GoesToPage2", 3, -72, 2},
    {"BackFromTheFirstPageStaysThere", 0, -200, 0},
    {"ForwardFromTheLastQuestionShowsTheScorePage", 24, 200, 25},
    {"ForwardOnTheScorePageStaysThere", 25, 200, 25},
};
}  // namespace

class DragTest : public PlayerTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, DragEndsOnThePageOfItsLengthAndDirection) {
    const DragCase& drag = GetParam();
    auto& screen = openTest(40);
    StateManager::setLastDoTestQuestionIndexList("40_0");
    strip().scrollToPosition(640 * drag.fromPage, 0, 0);  // a drag takes the strip's position as its start
    dragStrip(drag.units);
    EXPECT_EQ(screen.currentPage(), drag.toPage);
    EXPECT_EQ(strip().horizontalScrollPosition(), 640 * drag.toPage);
    if (drag.toPage < 25) {
        EXPECT_EQ(counter(), QString("%1/25").arg(drag.toPage + 1));
    } else {
        EXPECT_TRUE(QuestionManager::isForbidChangeAnswer);  // scored
        EXPECT_EQ(QuestionManager::getCurrentTestIndex(40), -1);
    }
}

INSTANTIATE_TEST_SUITE_P(Player, DragTest, ::testing::ValuesIn(kDrags),
                         [](const auto& info) { return std::string(info.param.name); });
