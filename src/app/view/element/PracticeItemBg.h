#pragma once

#include "platform/display/Sprite.h"

namespace platform {
class Scale9Image;
}

namespace app {

// The sentence card's background: white when the card has the focus, grey when it has not.
class PracticeItemBg final : public platform::Sprite {
public:
    static constexpr double WIDTH = 583;
    static constexpr double EXTRA_HEIGHT = 195;  // below and around the card's text

    explicit PracticeItemBg(double textHeight);

    bool isFocused() const { return _focused; }
    void setIsFocused(bool focused);
    void dispose() override;

private:
    platform::Scale9Image* _white = nullptr;
    platform::Scale9Image* _gray = nullptr;
    bool _focused = false;
};

}  // namespace app
