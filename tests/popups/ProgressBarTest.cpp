#include <gtest/gtest.h>

#include "platform/display/Scale9Image.h"
#include "platform/display/Stage.h"

#include "view/element/ProgressBar.h"

using app::ProgressBar;

namespace {

// A bar on a stage of its own, so that it builds its parts.
struct StagedBar {
    explicit StagedBar(int progress, int width = 374) : stage(640, 920) {
        bar = stage.addChild(new ProgressBar(progress, width));
    }
    platform::Stage stage;
    ProgressBar* bar = nullptr;
};

struct BarCase {
    const char* name;
    int width;
    double progress;
    bool fillShown;
    double fillWidth;
    bool rightCap;
};

class BarModeTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(BarModeTest, FillAndCapsFollowTheProgress) {
    const BarCase& c = GetParam();
    StagedBar staged(0, c.width);
    staged.bar->setProgress(c.progress);
    ProgressBar& bar = *staged.bar;
    EXPECT_EQ(bar.leftCap()->visible(), c.fillShown);
    EXPECT_EQ(bar.fill()->visible(), c.fillShown);
    if (c.fillShown) {
        EXPECT_DOUBLE_EQ(bar.fill()->width(), c.fillWidth);
    }
    EXPECT_EQ(bar.rightCap()->visible(), c.rightCap);
}

INSTANTIATE_TEST_SUITE_P(Cases, BarModeTest,
                         ::testing::Values(BarCase{"Zero", 374, 0, false, 0, false},
                                           BarCase{"Half", 374, 50, true, 169, false},
                                           BarCase{"One", 374, 1, true, 3.38, false},
                                           BarCase{"Almost", 374, 99, true, 334.62, false},
                                           BarCase{"RealBelowFullIsCut", 374, 99.9, true, 334.62, false},
                                           BarCase{"Full", 374, 100, true, 338, true},
                                           BarCase{"NarrowFull", 260, 100, true, 224, true},
                                           BarCase{"Negative", 374, -5, false, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgressBarTest, AFullBarReachesFromTwoToTheWidth) {
    StagedBar staged(100);
    ProgressBar& bar = *staged.bar;
    EXPECT_DOUBLE_EQ(bar.leftCap()->x(), 2);
    EXPECT_DOUBLE_EQ(bar.fill()->x(), 19);
    for (auto* part : {bar.leftCap(), bar.fill(), bar.rightCap()}) {
        EXPECT_DOUBLE_EQ(part->y(), 2);  // caps and fill level, as high as each other
        EXPECT_DOUBLE_EQ(part->height(), 40);
    }
    EXPECT_DOUBLE_EQ(bar.rightCap()->x(), 356);
    EXPECT_DOUBLE_EQ(bar.rightCap()->x() + bar.rightCap()->width(), 374);
    for (auto* part : {bar.leftCap(), bar.fill(), bar.rightCap()}) EXPECT_DOUBLE_EQ(part->alpha(), 1);
}

TEST(ProgressBarTest, FallingBackHidesWhatNoLongerApplies) {
    StagedBar staged(100);
    staged.bar->setProgress(40);
    EXPECT_FALSE(staged.bar->rightCap()->visible());
    EXPECT_TRUE(staged.bar->fill()->visible());
    // A failed unpack sets the download bar back to nothing.
    staged.bar->setProgress(0);
    EXPECT_FALSE(staged.bar->leftCap()->visible());
    EXPECT_FALSE(staged.bar->fill()->visible());
    EXPECT_FALSE(staged.bar->rightCap()->visible());
}

TEST(ProgressBarTest, BeforeJoiningTheStageAWriteOnlyStores) {
    ProgressBar bar(0);
    bar.setProgress(75.8);
    EXPECT_EQ(bar.progress(), 75);
    EXPECT_EQ(bar.fill(), nullptr);
    platform::Stage stage(640, 920);
    auto* shown = stage.addChild(new ProgressBar(75));
    EXPECT_DOUBLE_EQ(shown->fill()->width(), 338 * 0.75);
}

TEST(ProgressBarTest, StarsFollowTheScoreInStepsOfTwenty) {
    const struct {
        int score;
        int lit;
    } cases[] = {{-1, 0}, {0, 0}, {19, 1}, {20, 2}, {39, 2}, {59, 3}, {79, 4}, {80, 5}, {100, 5}};
    for (const auto& c : cases) {
        platform::Stage stage(640, 920);
        auto* bar = stage.addChild(new ProgressBar(100, 374, 44, true, c.score));
        int lit = 0, gray = 0;
        platform::DisplayObject* row = bar->childAt(1);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->numChildren(), 5);
        EXPECT_EQ(QPointF(row->x(), row->y()), QPointF(20, 10));
        for (int i = 0; i < row->numChildren(); ++i) {
            lit += row->childAt(i)->name() == "progressBar_starLit";
            gray += row->childAt(i)->name() == "progressBar_starGray";
            EXPECT_DOUBLE_EQ(row->childAt(i)->x(), i * (row->childAt(0)->width() + 20));
        }
        EXPECT_EQ(lit, c.lit) << "score " << c.score;
        EXPECT_EQ(gray, 5 - c.lit) << "score " << c.score;
        // Star mode has no caps and no fill, whatever the progress.
        EXPECT_EQ(bar->fill(), nullptr);
    }
}

}  // namespace
