#pragma once

#include "platform/display/Sprite.h"

#include "events/Messager.h"

namespace platform {
class Image;
class TextField;
class TouchEvent;
}  // namespace platform

namespace app {

// The practice screen's footer: one button that starts ("playAll") and pauses ("pauseAll") the
// play-all loop, with its label.
class PracticeFoot final : public platform::Sprite {
public:
    static constexpr double WIDTH = 640;
    static constexpr double HEIGHT = 90;
    static inline const QString PLAY_LABEL = QStringLiteral("循环播放");
    static inline const QString PAUSE_LABEL = QStringLiteral("全部暂停");

    PracticeFoot();
    ~PracticeFoot() override;

    void showPlayFace();
    void showPauseFace();
    void dispose() override;

    platform::Image* playAll = nullptr;
    platform::Image* pauseAll = nullptr;
    platform::TextField* txt = nullptr;

private:
    void onTouch(platform::TouchEvent& event);

    enum class Pressed { None, Play, Pause };
    Pressed _pressed = Pressed::None;
    BusListeners _bus;
};

}  // namespace app
