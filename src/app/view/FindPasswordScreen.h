#pragma once

#include <memory>

#include "platform/display/Sprite.h"

namespace app {

class ControllerBase;

// "findPasswordScreen": passwords are not reset in the app; the pupil phones customer service.
class FindPasswordScreen final : public platform::Sprite {
public:
    FindPasswordScreen();
    ~FindPasswordScreen() override;

    void dispose() override;

protected:
    void onFirstAddedToStage() override;

private:
    std::unique_ptr<ControllerBase> _controller;
};

}  // namespace app
