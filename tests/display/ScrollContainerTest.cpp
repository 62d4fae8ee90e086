#include <gtest/gtest.h>

#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/ui/List.h"
#include "platform/ui/ScrollContainer.h"

#include "ManualClockTest.h"
#include "Printers.h"

using namespace platform;

namespace {

void drag(Stage& stage, QPointF from, QPointF to) {
    stage.injectTouch(TouchPhase::Began, from);
    stage.injectTouch(TouchPhase::Moved, to);
    stage.injectTouch(TouchPhase::Ended, to);
}

}  // namespace

using ScrollContainerTest = ManualClockTest;

TEST_F(ScrollContainerTest, DragMovesTheContentWithinItsLimits) {
    Stage stage(640, 960);
    auto* strip = stage.addChild(std::make_unique<ScrollContainer>(640, 400));
    strip->setY(100);
    for (int page = 0; page < 3; ++page) strip->addChild(std::make_unique<Quad>(640, 400))->setX(640 * page);
    EXPECT_EQ(strip->maxHorizontalScrollPosition(), 1280);
    EXPECT_EQ(strip->maxVerticalScrollPosition(), 0);

    drag(stage, {500, 300}, {200, 320});  // 300 left; vertical moves do nothing here
    EXPECT_EQ(strip->horizontalScrollPosition(), 300);
    EXPECT_EQ(strip->verticalScrollPosition(), 0);
    drag(stage, {100, 300}, {600, 300});  // past the start: held at 0
    EXPECT_EQ(strip->horizontalScrollPosition(), 0);
    strip->setHorizontalScrollPosition(5000);
    EXPECT_EQ(strip->horizontalScrollPosition(), 1280);

    // The content is clipped to the viewport for touches as for drawing: below it is the stage.
    DisplayObject* target = nullptr;
    stage.addTouchListener([&](TouchEvent& e) { target = e.target(); });
    stage.injectTouch(TouchPhase::Began, {100, 600});
    EXPECT_EQ(target, &stage);
}

TEST_F(ScrollContainerTest, TimedScrollEasesOnTheClockAndCanBeStopped) {
    ScrollContainer list(640, 300);
    list.addChild(std::make_unique<Quad>(640, 1300));
    list.scrollToPosition(0, 800, 0.32);
    advance(160);
    EXPECT_NEAR(list.verticalScrollPosition(), 800 * 0.875, 1e-9);  // ease-out at half time
    EXPECT_TRUE(list.isScrolling());
    advance(160);
    EXPECT_EQ(list.verticalScrollPosition(), 800);
    EXPECT_FALSE(list.isScrolling());

    list.scrollToPosition(0, 0, 0.32);
    advance(160);
    list.stopScrolling();
    advance(400);
    EXPECT_NEAR(list.verticalScrollPosition(), 100, 1e-9);

    list.scrollToPosition(0, 5000, 0.01);  // a target beyond the content stops at the maximum
    advance(16);
    EXPECT_EQ(list.verticalScrollPosition(), 1000);
}

TEST_F(ScrollContainerTest, ListStacksARendererPerItem) {
    List list(640, 300);
    list.setGap(4);
    list.setItemFactory([](const QVariant& item, int index) {
        auto field = std::make_unique<TextField>(600, 100, item.toString());
        field->setName("row_" + QString::number(index));
        return field;
    });
    list.setItems({"one", "two", "three", "four"});
    ASSERT_EQ(list.numChildren(), 4);
    EXPECT_EQ(list.itemRendererAt(2)->name(), "row_2");
    EXPECT_EQ(list.itemRendererAt(2)->y(), 208);
    EXPECT_EQ(list.itemRendererAt(4), nullptr);
    EXPECT_EQ(list.maxVerticalScrollPosition(), 412 - 300);
    list.setVerticalScrollPosition(100);
    list.setItems({"one"});
    EXPECT_EQ(list.numChildren(), 1);
    EXPECT_EQ(list.verticalScrollPosition(), 0);
}
