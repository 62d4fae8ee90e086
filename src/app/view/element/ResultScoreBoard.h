#pragma once

#include "platform/display/Sprite.h"

namespace app {

// The result board: the pass score, the personal best, up to five stars and the way back to the
// course list.
class ResultScoreBoard final : public platform::Sprite {
public:
    static constexpr double WIDTH = 580;
    static constexpr double HEIGHT = 400;

    ResultScoreBoard(int currentScore, int bestScore);

protected:
    void onFirstAddedToStage() override;

private:
    int _currentScore;
    int _bestScore;
};

}  // namespace app
