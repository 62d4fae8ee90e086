#pragma once

#include <gtest/gtest.h>

#include "platform/time/ManualClock.h"

// Tests of anything animated run on a manual clock, stepped with advance(ms).
class ManualClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto clock = std::make_unique<platform::ManualClock>();
        clock_ = clock.get();
        platform::Clock::install(std::move(clock));
    }
    void TearDown() override { platform::Clock::install(nullptr); }
    void advance(std::int64_t ms) { clock_->advance(ms); }

    platform::ManualClock* clock_ = nullptr;
};
