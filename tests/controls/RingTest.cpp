#include "ControlsFixture.h"
#include "view/element/PracticeItemOriginalButton.h"

using app::PicToAnimation;

class RingTest : public ControlsFixture {
protected:
    PicToAnimation* makeRing() {
        auto* ring = add<PicToAnimation>();
        ring->start(100, "atactic", "pro-a");
        ring->showSp(true, true);
        return ring;
    }
};

TEST_F(RingTest, FrameAndSharedPositionFollowTheClockFromTheHeldPosition) {
    struct Case {
        int heldPosition;
        double duration;
        std::int64_t at;  // ms after play
        int frame;
        int position;
        bool running;
    };
    // Frame ticks come every 16 ms; the step is the time elapsed over the duration, never a tick count.
    const Case cases[] = {
        {0, 1600, 0, 0, 0, true},  // the first frame shows at once
        {0, 1600, 160, 10, 10, true},
        {0, 1600, 464, 29, 29, true},  // a whole step even where 0.29 x 100 is not
        {0, 1000, 496, 49, 49, true},  // 31 ticks, 49 % of the time
        {0, 1600, 1584, 99, 99, true},
        {0, 1600, 1600, 99, 99, false},  // the duration ends the run on the last frame
        {0, 1600, 5000, 99, 99, false},
        {40, 1600, 800, 90, 90, true},
        {40, 1600, 1200, 99, 115, true},  // past 99 the last frame shown stays
        {99, 1600, 0, 99, 99, true},
        {99, 1600, 1584, 99, 198, true},
        {99, 1600, 1700, 99, 198, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "held " << c.heldPosition << ", " << c.duration << " ms, at " << c.at);
        auto* ring = makeRing();
        position() = c.heldPosition;
        ring->play(c.duration);
        clock->advance(c.at);
        EXPECT_EQ(frameShown(*ring), c.frame);
        EXPECT_EQ(position(), c.position);
        EXPECT_EQ(clock->pendingCount(), c.running ? 1u : 0u);
        stage->removeChild(ring);
    }
}

TEST_F(RingTest, ASecondPlayRestartsTheRunWithOneUpdatePerFrame) {
    auto* ring = makeRing();
    ring->play(1600);
    clock->advance(320);  // position 20
    ring->play(1600);     // offset 20 from here
    EXPECT_EQ(clock->pendingCount(), 1u);
    clock->advance(160);
    EXPECT_EQ(position(), 30);
    EXPECT_EQ(frameShown(*ring), 30);
}

TEST_F(RingTest, RemainingTimeOfASoundAtTheSharedPosition) {
    const struct {
        int position;
        double length;
        double remain;
    } cases[] = {{0, 10000, 10000}, {40, 10000, 6000}, {99, 1600, 16}, {150, 10000, -5000}};
    auto* ring = makeRing();
    for (const auto& c : cases) {
        position() = c.position;
        EXPECT_DOUBLE_EQ(ring->getRemainTime(c.length), c.remain) << c.position;
    }
}

TEST_F(RingTest, HidingStopsTheRunAndEmptiesTheHolderButKeepsThePosition) {
    for (bool isPause : {true, false}) {
        SCOPED_TRACE(isPause);
        auto* ring = makeRing();
        position() = 0;
        ring->play(1600);
        clock->advance(640);
        ring->showSp(false, isPause);
        EXPECT_FALSE(ring->_sp->visible());
        EXPECT_EQ(frameShown(*ring), -1);
        EXPECT_EQ(clock->pendingCount(), 0u);
        clock->advance(1000);
        EXPECT_EQ(position(), 40);
        ring->showSp(true, isPause);  // showing starts nothing
        EXPECT_EQ(frameShown(*ring), -1);
        EXPECT_EQ(clock->pendingCount(), 0u);
        stage->removeChild(ring);
    }
}

TEST_F(RingTest, ResetStopsTheRunAndZeroesThePosition) {
    auto* ring = makeRing();
    ring->play(1600);
    clock->advance(800);
    ring->resetSavecount();
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(frameShown(*ring), -1);
    EXPECT_EQ(clock->pendingCount(), 0u);
}

// The owner's sequence for a paused sound: hide keeping the position, then play again over the full
// length; its completion timer is re-armed for the remaining time.
TEST_F(RingTest, PausedPlaybackResumesFromTheStoredPosition) {
    auto* button = add<app::PracticeItemOriginalButton>();
    auto* ring = button->_picToAnimation;
    const double length = 1600;
    button->showPause();
    button->showProAnimation(true, true);
    button->progress(length);
    clock->advance(640);
    ASSERT_EQ(frameShown(*ring), 40);

    button->showProAnimation(false, true);
    button->showPlayGreen();
    clock->advance(5000);
    EXPECT_EQ(position(), 40);
    EXPECT_EQ(frameShown(*ring), -1);
    const double remain = button->getRemainTime(length);
    EXPECT_DOUBLE_EQ(remain, 960);

    button->showProAnimation(true, true);
    button->progress(length);
    button->showPause();
    EXPECT_EQ(frameShown(*ring), 40);
    clock->advance(480);
    EXPECT_EQ(frameShown(*ring), 70);
    EXPECT_EQ(position(), 70);
    clock->advance(std::int64_t(remain) - 480);  // the owner's timer: the run has passed frame 99
    EXPECT_EQ(position(), 100);
    EXPECT_EQ(frameShown(*ring), 99);

    ring->_sp->setVisible(false);
    button->showPlay();
    button->resetSavecount();
    EXPECT_EQ(position(), 0);
    EXPECT_EQ(clock->pendingCount(), 0u);
}
