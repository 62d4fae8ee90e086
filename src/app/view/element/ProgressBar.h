#pragma once

#include "platform/display/Sprite.h"

namespace platform {
class Scale9Image;
}

namespace app {

// A percentage as a fill between two end caps, or, in star mode, five stars lit by a score. The parts
// are built when the bar first joins the stage; until then a write of progress only stores it.
class ProgressBar final : public platform::Sprite {
public:
    explicit ProgressBar(int progress = 0, int width = 374, int height = 44, bool starMode = false,
                         int score = 0);

    int progress() const { return _progress; }
    // A real value is cut toward zero. 0 or less hides the fill and both caps; the right cap shows at
    // exactly 100 only.
    void setProgress(double value);

    bool isStarMode() const { return _starMode; }
    int score() const { return _score; }
    // Lit stars for a score: none for 0 or less, then one more for every step of 20, five from 80.
    static int starCount(int score);

    // The bar-mode parts, nullptr before the bar is built and in star mode.
    platform::Scale9Image* leftCap() const { return _left; }
    platform::Scale9Image* fill() const { return _fill; }
    platform::Scale9Image* rightCap() const { return _right; }

    void dispose() override;

protected:
    void onFirstAddedToStage() override;

private:
    void layoutFill();

    int _progress;
    int _barWidth;
    int _barHeight;
    bool _starMode;
    int _score;
    platform::Scale9Image* _left = nullptr;
    platform::Scale9Image* _fill = nullptr;
    platform::Scale9Image* _right = nullptr;
};

}  // namespace app
