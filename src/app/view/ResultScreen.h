#pragma once

#include <memory>

#include "platform/display/Sprite.h"

namespace app {

class ResultController;

// "resultScreen": the end of a complete pass of a course, with its score board; leads back to the
// course list.
class ResultScreen final : public platform::Sprite {
public:
    ResultScreen();
    ~ResultScreen() override;

    void dispose() override;

protected:
    void onFirstAddedToStage() override;

private:
    std::unique_ptr<ResultController> _controller;
};

}  // namespace app
