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
// its band. Its question-sound button plays the shown page's sound through the base, for every page
// with a sound that no other control plays. Built when first added to the display.
class TopNavBarItem final : public QuestionTypeExtend {
public:
    static constexpr double HEIGHT = 144;

    TopNavBarItem() = default;

    // Whether this bar plays the question's sound: it has one (its own or its section's), and
    // neither its page (the spoken types) nor the primary edition's bottom bar offers it.
    static bool carriesSoundOf(const Question& question);
    // The sound button shows for a question page that carriesSoundOf; the section's description
    // takes its place when it hides.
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
