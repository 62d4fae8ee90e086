#pragma once

#include "platform/display/Sprite.h"

namespace platform {
class Image;
class ImageLoader;
}  // namespace platform

namespace app {

class PicToAnimation;

// The own-recording button: the pupil's avatar with a play arrow, blue play and pause faces under
// a progress ring.
class PracticeItemUserButton final : public platform::Sprite {
public:
    PracticeItemUserButton();

    void showPlay();
    void showPlayGreen();
    void showPause();
    void showProAnimation(bool value, bool isPause);
    void progress(double duration);
    void dispose() override;

private:
    void showFace(platform::DisplayObject* face);
    void onAvatarLoaded(platform::ImageLoader& loader);

    platform::Sprite* _play = nullptr;  // the avatar, and the arrow once the avatar has loaded
    platform::Image* _playGreen = nullptr;
    platform::Image* _pause = nullptr;
    PicToAnimation* _picToAnimation = nullptr;
};

}  // namespace app
