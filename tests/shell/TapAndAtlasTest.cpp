/*
 * Checks the shell's display helpers: tap recognition, the shared style sheet, text fields, atlas
 * images and the landing picture's fit. The tap tests send touches through a real stage to a
 * listener on a scaled view, which collects one answer per event. The others call the static
 * builders directly and read what they return.
 */
#include <gtest/gtest.h>

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/StyleSheet.h"
#include "platform/display/TextField.h"

#include "manager/TextureManager.h"
#include "manager/UiManager.h"

using namespace app;
using platform::TouchPhase;

class TapTest : public ::testing::Test {
protected:
    // The click state is static, so whatever an earlier test left is dropped first. With the scale
    // of 2, a move of 19.9 view units is 39.8 on the stage and would fail if it were measured
    // there.
    void SetUp() override {
        UiManager::resetClick();
        view = stage.addChild(new platform::Quad(400, 400));
        view->setPosition(100, 100);
        view->setScale(2);  // distances count in the view's own units
        view->addTouchListener(
            [this](platform::TouchEvent& e) { answers.push_back(UiManager::isClick(view, e)); });
    }
    // Presses at (10, 10) of the view and ends at the given point of the view.
    void gesture(std::vector<QPointF> path) {
        auto toStage = [&](QPointF p) { return view->localToGlobal(p); };
        stage.injectTouch(TouchPhase::Began, toStage(path.front()));
        // Only the points between the first and the last are moves, so a path of two points sends
        // none. Writing i + 1 on the left avoids subtracting from an unsigned size; the path
        // itself must not be empty.
        for (size_t i = 1; i + 1 < path.size(); ++i) stage.injectTouch(TouchPhase::Moved, toStage(path[i]));
        stage.injectTouch(TouchPhase::Ended, toStage(path.back()));
    }
    platform::Stage stage{720, 1280};
    platform::Quad* view = nullptr;
    std::vector<bool> answers;
};

TEST_F(TapTest, TapIsATouchEndingLessThanTwentyUnitsAway) {
    struct Case {
        std::vector<QPointF> path;
        bool tap;
    };
    // The limit is strict, and only the press and the end are compared: the third path strays to
    // (90, 90) but ends about 7.1 units from its start.
    const Case cases[] = {
        {{{10, 10}, {30, 10}}, false},           // exactly 20
        {{{10, 10}, {29.9, 10}}, true},          // 19.9
        {{{10, 10}, {90, 90}, {15, 15}}, true},  // wanders and comes back
        {{{10, 10}, {10, 50}}, false},
    };
    for (const auto& c : cases) {
        answers.clear();
        gesture(c.path);
        ASSERT_FALSE(answers.empty());
        EXPECT_EQ(answers.back(), c.tap) << c.path.back().x();
        for (size_t i = 0; i + 1 < answers.size(); ++i) EXPECT_FALSE(answers[i]);  // only the end answers
    }
}

TEST_F(TapTest, TheFirstAskerConsumesThePointsOfAnEndingTouch) {
    // Starts as true, so the test also fails if the second listener never runs.
    bool second = true;
    view->addTouchListener([&](platform::TouchEvent& e) {
        // The end is only about 2.8 units from the press, a tap by distance, so false can only
        // mean that the fixture's listener, added earlier, has used up the points.
        if (e.touch(view, TouchPhase::Ended)) second = UiManager::isClick(view, e);
    });
    gesture({{10, 10}, {12, 12}});
    EXPECT_TRUE(answers.back());
    EXPECT_FALSE(second);
}

TEST(StyleSheetTest, ClassesOfTheSharedSheet) {
    auto sheet = UiManager::buildStyleSheet("sans");
    ASSERT_NE(sheet->style("red"), nullptr);
    EXPECT_EQ(*sheet->style("red")->color, UiManager::DEEPPINK);
    EXPECT_EQ(*sheet->style("fontSizeBig")->size, 36);
    EXPECT_TRUE(*sheet->style("resultBestScore")->bold);
    EXPECT_EQ(*sheet->style("fontname")->font, "sans");
    EXPECT_EQ(*sheet->style("alignCenter")->align, platform::TextAlign::Center);
    // A class that sets no colour leaves it empty, which is different from setting black.
    EXPECT_FALSE(sheet->style("resultBestOther")->color.has_value());
}

TEST(TextFieldFactoryTest, StyleSheetFieldsIgnoreTheirFormat) {
    auto plain = UiManager::getTextField("分数", 0, 0, 200, 0, 0xFF0000, 30, true);
    EXPECT_EQ(plain->format().color, 0xFF0000u);
    EXPECT_TRUE(plain->format().bold);
    // Same colour, size and bold as the plain field; with the two further flags set, none of this
    // may reach the format.
    auto styled = UiManager::getTextField("分数", 0, 0, 200, 0, 0xFF0000, 30, true, true, true);
    EXPECT_NE(styled->format().color, 0xFF0000u);
    EXPECT_FALSE(styled->format().bold);
    EXPECT_NE(styled->styleSheet(), nullptr);
}

TEST(TextureManagerTest, NamesFollowTheRuleAndImagesAreIndependent) {
    EXPECT_EQ(TextureManager::LOADINGIMG, "loadingImg");
    EXPECT_EQ(TextureManager::TESSALY_BTN_BG_BLUE_LIGHT_BORDER_STYLE2,
              "tessaly_btn_bg-blue-light-bordor-style2");
    EXPECT_EQ(TextureManager::TESSALY_RECT_BLUE_DARK, "tessaly_rect-blue-dark");
    TextureManager::init();
    ASSERT_TRUE(TextureManager::isReady());
    auto a = TextureManager::getImage(TextureManager::STAR_YELLOW);
    auto b = TextureManager::getImage(TextureManager::STAR_YELLOW);
    // Taken before the other image is stretched, so it shows whether the two share their size.
    const double natural = b->width();
    a->setWidth(natural * 3);
    a->setX(40);
    EXPECT_EQ(b->width(), natural);
    EXPECT_EQ(b->x(), 0);
    // The lookups below must still work once an image is destroyed: images do not take the atlas
    // with them.
    a.reset();
    EXPECT_FALSE(TextureManager::getImage("pro-a99")->region().isNull());
    // An unknown name still gives an image object, only with a null region, so callers need not
    // check for null.
    EXPECT_TRUE(TextureManager::getImage("pro-a100")->region().isNull());  // drawn as the placeholder
}

TEST(LandingTest, CoverFitAtTheDesignAspect) {
    struct Case {
        QSize stage;
        QRectF rect;
    };
    // The design is 640 by 920, and the larger of the two scales wins. For 720 by 1280 they are
    // 1.125 and 1.391, so the width becomes 640 * 1.391 = 890.4 and x about -85.2. For 1536 by
    // 2048 they are 2.4 and 2.226, so the height becomes 2208 and y -80.
    const Case cases[] = {
        {{640, 920}, {0, 0, 640, 920}},
        {{720, 1280}, {(720 - 890.4347826) / 2, 0, 890.4347826, 1280}},  // taller: fills the height
        {{1536, 2048}, {0, (2048 - 2208) / 2.0, 1536, 2208}},            // wider: fills the width
    };
    for (const auto& c : cases) {
        QRectF r = UiManager::landingRect(c.stage);
        EXPECT_NEAR(r.x(), c.rect.x(), 0.01);
        EXPECT_NEAR(r.y(), c.rect.y(), 0.01);
        EXPECT_NEAR(r.width(), c.rect.width(), 0.01);
        EXPECT_NEAR(r.height(), c.rect.height(), 0.01);
    }
}
