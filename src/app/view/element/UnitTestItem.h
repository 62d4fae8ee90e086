#pragma once

#include "platform/display/Sprite.h"

namespace platform {
class Scale9Image;
class TextField;
}  // namespace platform

namespace app {

// A test's row under its unit, 580 x 84: the test's name and, once the pupil has a score for the test,
// a badge with the score, pink below 60, orange from 60 to 80, green above. A row made with the test id
// NO_TEST stands for the unit's sentence practice and never has a badge.
class UnitTestItem final : public platform::Sprite {
public:
    static constexpr int NO_TEST = -1;

    explicit UnitTestItem(int testId);

    int testId() const { return _testId; }

    platform::Scale9Image* bg = nullptr;
    // Empty when built; the unit list writes the test's name.
    platform::TextField* titleTxt = nullptr;
    // The score badge, absent without a score.
    platform::DisplayObject* _scoreItem = nullptr;

    // Whether the badge shows a score (a number of 0 or more).
    bool hasScore() const;
    // The badge's face for a score: 1 green, 2 pink, 3 orange.
    static int badgeState(int score);

    void dispose() override;

protected:
    void onFirstAddedToStage() override;

private:
    void addScoreItem(int score);

    int _testId = -1;
    platform::TextField* _scoreText = nullptr;
};

}  // namespace app
