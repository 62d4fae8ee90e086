#include "platform/display/TextField.h"

#include "ControlsFixture.h"
#include "view/element/PracticeItemScore.h"

using app::PracticeItemScore;

class ScoreBadgeTest : public ControlsFixture {
protected:
    static QString text(const PracticeItemScore& badge) {
        for (int i = 0; i < badge.numChildren(); ++i)
            if (auto* field = dynamic_cast<platform::TextField*>(badge.childAt(i))) return field->text();
        return {};
    }
};

TEST_F(ScoreBadgeTest, BadgeIsMadeHiddenWhenFirstAdded) {
    auto badge = std::make_unique<PracticeItemScore>();
    badge->show(85);  // too early: nothing to show yet
    EXPECT_EQ(badge->numChildren(), 0);
    auto* added = stage->addChild(std::move(badge));
    EXPECT_EQ(added->numChildren(), 4);
    EXPECT_FALSE(added->visible());
}

TEST_F(ScoreBadgeTest, ExactlyOneBackgroundShowsForEveryScoreClampedToItsRange) {
    const struct {
        int score;
        const char* background;
        int shown;
    } cases[] = {
        {150, "score-bg-green", 100},  // the first show, out of range
        {0, "score-bg-pink", 0},       {59, "score-bg-pink", 59},     {60, "score-bg-orange", 60},
        {79, "score-bg-orange", 79},   {80, "score-bg-green", 80},    {100, "score-bg-green", 100},
        {101, "score-bg-green", 100},  {-1, "score-bg-pink", 0},      {73, "score-bg-orange", 73},
    };
    auto* badge = add<PracticeItemScore>(500, 20);
    EXPECT_TRUE(faces(*badge).isEmpty());
    for (const auto& c : cases) {
        badge->show(c.score);
        EXPECT_TRUE(badge->visible());
        EXPECT_EQ(faces(*badge), QStringList{c.background}) << c.score;
        EXPECT_EQ(text(*badge), QString::number(c.shown));
    }
}

TEST_F(ScoreBadgeTest, ScoreTextIsWhiteAndCentredOnTheBadge) {
    auto* badge = add<PracticeItemScore>();
    badge->show(85);
    platform::TextField* field = nullptr;
    for (int i = 0; i < badge->numChildren() && !field; ++i)
        field = dynamic_cast<platform::TextField*>(badge->childAt(i));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->format().color, 0xFFFFFFu);
    EXPECT_EQ(field->format().size, 36);
    EXPECT_EQ(field->format().align, platform::TextAlign::Center);
    EXPECT_EQ(field->width(), 80);
    EXPECT_NEAR(field->y() + field->height() / 2, 40, 0.5);
}
