#pragma once

#include "platform/display/Sprite.h"

namespace platform {
class Scale9Image;
}

namespace app {

// The white bordered panel with curved corners behind a page's content: 600 x (height - 60) at
// (20, 30). An invisible full-width strip at (0, 0) makes the background measure 640 wide from the
// page's origin, so its measured height is the panel's bottom edge, height - 30.
class QuestionBg final : public platform::Sprite {
public:
    explicit QuestionBg(double pageHeight);

    // Stores nothing and changes nothing.
    void setIsFocused(bool) {}

    void dispose() override;

protected:
    void onFirstAddedToStage() override;

private:
    double _pageHeight;
    platform::Scale9Image* _panel = nullptr;
};

}  // namespace app
