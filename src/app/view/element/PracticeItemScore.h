#pragma once

#include "platform/display/Sprite.h"

namespace platform {
class Image;
class TextField;
}  // namespace platform

namespace app {

// The score badge: the score in white on pink (0-59), orange (60-79) or green (80-100). Its parts
// are made when it first joins the display, hidden until the first show.
class PracticeItemScore final : public platform::Sprite {
public:
    PracticeItemScore() = default;

    void show(int score);
    void dispose() override;

protected:
    void onFirstAddedToStage() override;

private:
    platform::Image* _green = nullptr;
    platform::Image* _orange = nullptr;
    platform::Image* _pink = nullptr;
    platform::TextField* _text = nullptr;
};

}  // namespace app
