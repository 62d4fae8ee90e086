#include <gtest/gtest.h>

#include "platform/anim/Tween.h"
#include "platform/display/Quad.h"

#include "ManualClockTest.h"

using namespace platform;

using TweenTest = ManualClockTest;

TEST_F(TweenTest, ValueFollowsTheEasingAtClockTimes) {
    struct Case {
        Easing easing;
        double atHalf;  // x at 160 of 320 ms, moving 0 -> 320
    } cases[] = {
        {Easing::Linear, 160},        {Easing::EaseIn, 40},     {Easing::EaseOut, 280},
        {Easing::StrongEaseOut, 310}, {Easing::EaseInOut, 160},
    };
    for (const Case& c : cases) {
        Quad quad(10, 10);
        int completed = 0;
        Tween tween(&quad, 0.32, c.easing);
        tween.moveXTo(320).fadeTo(0).onComplete([&] { ++completed; }).start();
        advance(160);
        EXPECT_NEAR(quad.x(), c.atHalf, 1e-9) << static_cast<int>(c.easing);
        EXPECT_EQ(completed, 0);
        advance(160);
        EXPECT_DOUBLE_EQ(quad.x(), 320);
        EXPECT_DOUBLE_EQ(quad.alpha(), 0);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(tween.isRunning());
        advance(100);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, StartValuesAreTakenAtTheFirstTickAndBackOvershoots) {
    Quad quad(10, 10);
    Tween tween(&quad, 0.32, Easing::EaseOutBack);
    tween.scaleTo(2).start();
    quad.setScale(0);  // before the first frame: the tween starts from here
    double peak = 0;
    for (int i = 0; i < 20; ++i) {
        advance(16);
        peak = std::max(peak, quad.scaleX());
    }
    EXPECT_GT(peak, 2);
    EXPECT_DOUBLE_EQ(quad.scaleY(), 2);
}

TEST_F(TweenTest, ReleasedTargetOrCancelStopsWithoutCompletion) {
    int completed = 0;
    auto quad = std::make_unique<Quad>(10, 10);
    Tween::run(quad.get(), 0.32).moveYTo(100).onComplete([&] { ++completed; });
    advance(96);
    EXPECT_GT(quad->y(), 0);
    quad.reset();
    advance(400);  // the tween must not touch the released quad
    EXPECT_EQ(completed, 0);

    Quad kept(10, 10);
    Tween tween(&kept, 0.32);
    tween.moveYTo(100).onComplete([&] { ++completed; }).start();
    advance(160);
    tween.cancel();
    advance(400);
    EXPECT_DOUBLE_EQ(kept.y(), 50);
    EXPECT_EQ(completed, 0);

    Tween::run(&kept, 0.32).moveYTo(0).onComplete([&] { ++completed; });
    Tween::cancelTweensOf(&kept);
    advance(400);
    EXPECT_DOUBLE_EQ(kept.y(), 50);
    EXPECT_EQ(completed, 0);
}
