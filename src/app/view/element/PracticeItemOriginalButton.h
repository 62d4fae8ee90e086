#pragma once

#include "platform/display/Sprite.h"

namespace platform {
class Image;
}

namespace app {

class PicToAnimation;

// The original-sound button: play, blue play and pause faces under a progress ring. It only shows
// what its owner tells it; the owner handles the touches and drives the engine.
class PracticeItemOriginalButton final : public platform::Sprite {
public:
    PracticeItemOriginalButton();

    void showPlay();
    void showPlayGreen();  // after a pause or a stop
    void showPause();
    void showProAnimation(bool value, bool isPause);
    void progress(double duration);
    double getRemainTime(double length) const;
    void resetSavecount();
    void dispose() override;

    PicToAnimation* _picToAnimation = nullptr;

private:
    void showFace(platform::Image* face);

    platform::Image* _play = nullptr;
    platform::Image* _playGreen = nullptr;
    platform::Image* _pause = nullptr;
};

}  // namespace app
