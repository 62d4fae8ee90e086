#include <gtest/gtest.h>

#include <vector>

#include "platform/time/ManualClock.h"

using platform::Clock;
using platform::ManualClock;

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto clock = std::make_unique<ManualClock>();
        manual = clock.get();
        Clock::install(std::move(clock));
    }
    void TearDown() override { Clock::install(nullptr); }
    ManualClock* manual = nullptr;
};

TEST_F(ClockTest, AdvanceFiresDueTimersInTimeOrder) {
    std::vector<int> fired;
    Clock::instance().setTimeout(30, [&] { fired.push_back(30); });
    Clock::instance().setTimeout(10, [&] { fired.push_back(10); });
    Clock::instance().setInterval(15, [&] { fired.push_back(15); });
    manual->advance(31);
    EXPECT_EQ(fired, (std::vector<int>{10, 15, 30, 15}));
    EXPECT_EQ(manual->nowMs(), 31);
}

TEST_F(ClockTest, TimerCancelsOnDestructionAndMayRestartItselfWhileFiring) {
    int count = 0;
    {
        platform::Timer timer;
        timer.start(100, [&] { ++count; });
    }
    manual->advance(200);
    EXPECT_EQ(count, 0);

    platform::Timer again;
    std::function<void()> tick = [&] {
        if (++count < 3) again.start(10, tick);
    };
    again.start(10, tick);
    manual->advance(100);
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(again.isActive());
}

TEST_F(ClockTest, FrameTicksReportElapsedTime) {
    std::int64_t total = 0;
    int ticks = 0;
    platform::Timer frames;
    frames.startFrames([&](std::int64_t elapsed) {
        total += elapsed;
        ++ticks;
    });
    manual->advance(160);
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(total, 160);
}

TEST_F(ClockTest, TimerOutlivingItsClockNeverCancelsOnTheNextOne) {
    int fired = 0;
    auto stale = std::make_unique<platform::Timer>();
    stale->start(10, [] {});
    auto next = std::make_unique<ManualClock>();
    ManualClock* second = next.get();
    Clock::install(std::move(next));
    second->setTimeout(10, [&] { ++fired; });  // the same id as the stale timer's
    stale.reset();
    second->advance(10);
    EXPECT_EQ(fired, 1);
}
