#pragma once

#include "view/question/QuestionTypeExtend.h"

namespace platform {
class Header;
class Image;
class TextField;
}  // namespace platform

namespace app {

// The player's bar under its header, 640 x 144: the page counter and the section's description on a
// dark grey bar, and once the test is scored the white panel "答题情况" with the score on a square of
// its band. In the senior edition it holds the question-sound button, which plays the shown page's
// sound through the base. Built when first added to the display.
class TopNavBarItem final : public QuestionTypeExtend {
public:
    static constexpr double HEIGHT = 144;

    TopNavBarItem() = default;

    // Senior edition: the sound button shows for a question page whose question asks for it.
    void showHideSoundButton(int pageIndex);
    // A score of 0 or more shows it on its band's square; -1 shows the last score again.
    void showScore(int score = -1);
    void hideScore();

    platform::TextField* orderNumberTxt = nullptr;
    platform::TextField* questionTypeTxt = nullptr;

    void dispose() override;

protected:
    void onFirstAddedToStage() override;

private:
    platform::Header* _counterBar = nullptr;
    platform::Header* _scorePanel = nullptr;
    platform::Image* _bandSquare = nullptr;
    platform::TextField* _scoreTxt = nullptr;
};

}  // namespace app
