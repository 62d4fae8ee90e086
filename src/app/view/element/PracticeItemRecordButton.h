#pragma once

#include <array>

#include "platform/display/Sprite.h"
#include "platform/time/Clock.h"

namespace platform {
class Image;
}

namespace app {

class PicToAnimation;

// The record button: record and finish faces, a progress ring over the recording's time limit, and
// the "评分中" overlay with three bouncing dots while the engine scores.
class PracticeItemRecordButton final : public platform::Sprite {
public:
    static constexpr std::int64_t DOT_INTERVAL_MS = 100;
    static constexpr double DISABLED_ALPHA = 0.35;

    PracticeItemRecordButton();

    void showRecord();
    void showPause();  // finish face and ring, while recording
    void showProgress(double duration);
    void showProAnimation(bool value, bool isPause);
    void showPingfen();  // the scoring overlay, its dots started anew
    void showFinish();   // back to idle
    void showDisabled();  // faded: a review page records nothing
    void dispose() override;

private:
    void placeDots(int tick);

    platform::Image* _record = nullptr;
    platform::Image* _finish = nullptr;
    PicToAnimation* _picToAnimation = nullptr;
    platform::Sprite* _pingfen = nullptr;
    std::array<platform::Image*, 3> _dots{};
    int _tick = 0;
    platform::Timer _dotTimer;
};

}  // namespace app
