#include "platform/display/TextField.h"

#include "ControlsFixture.h"
#include "manager/TextureManager.h"
#include "view/element/PracticeItemScore.h"
#include "view/question/questiontype/element/ScoreItem.h"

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

TEST_F(ScoreBadgeTest, ColourBandFollowsTheScoreAndOddScoresKeepTheLastBand) {
    const struct {
        int score;
        QStringList backgrounds;
    } cases[] = {
        {150, {"score-bg-green", "score-bg-orange", "score-bg-pink"}},  // no band yet: all three stay
        {0, {"score-bg-pink"}},
        {59, {"score-bg-pink"}},
        {60, {"score-bg-orange"}},
        {79, {"score-bg-orange"}},
        {80, {"score-bg-green"}},
        {100, {"score-bg-green"}},
        {101, {"score-bg-green"}},
        {-1, {"score-bg-green"}},
        {73, {"score-bg-orange"}},
    };
    auto* badge = add<PracticeItemScore>(500, 20);
    for (const auto& c : cases) {
        badge->show(c.score);
        EXPECT_TRUE(badge->visible());
        EXPECT_EQ(faces(*badge), c.backgrounds) << c.score;
        EXPECT_EQ(text(*badge), QString::number(c.score));
    }
}

// The score sits white in the middle of its disc; three digits go smaller and keep clear of its edge.
TEST_F(ScoreBadgeTest, ScoreTextIsWhiteAndCentredOnTheBadge) {
    const struct {
        int score;
        int size;
    } cases[] = {{85, 36}, {7, 36}, {100, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        auto* badge = add<PracticeItemScore>();
        badge->show(c.score);
        platform::TextField* field = nullptr;
        for (int i = 0; i < badge->numChildren() && !field; ++i)
            field = dynamic_cast<platform::TextField*>(badge->childAt(i));
        ASSERT_NE(field, nullptr);
        const double face = badge->childAt(0)->width();
        EXPECT_EQ(field->format().color, 0xFFFFFFu);
        EXPECT_EQ(field->format().size, c.size);
        EXPECT_EQ(field->format().align, platform::TextAlign::Center);
        EXPECT_EQ(field->width(), face);
        EXPECT_NEAR(field->y() + field->height() / 2, face / 2, 0.5);
        EXPECT_LE(field->textWidth(), face * 0.75);  // a margin on each side
    }
    // On the practice card the badge at x 500 stays clear of the card's right edge (583).
    EXPECT_LE(500 + app::TextureManager::getImage(app::TextureManager::SCORE_BG_GREEN)->width(), 583 - 20);
}

// A score tile's number, set 9 units below the disc's top, sits in the disc's middle; "100" too.
TEST_F(ScoreBadgeTest, ATilesNumberSitsInTheMiddleOfItsDisc) {
    for (const char* text : {"1", "12", "100"}) {
        SCOPED_TRACE(text);
        auto* tile = stage->addChild(new app::ScoreItem(2, QString::fromUtf8(text)));
        platform::TextField* field = nullptr;
        for (int i = 0; i < tile->numChildren() && !field; ++i)
            field = dynamic_cast<platform::TextField*>(tile->childAt(i));
        ASSERT_NE(field, nullptr);
        const double face = tile->childAt(0)->height();
        EXPECT_NEAR(field->y() + field->textHeight() / 2, face / 2, 2);
        EXPECT_LE(field->textWidth(), face * 0.75);
    }
}
