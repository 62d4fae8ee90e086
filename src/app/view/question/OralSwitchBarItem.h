#pragma once

#include "view/question/QuestionTypeExtend.h"

namespace platform {
class Header;
}

namespace app {

class OralSwitchBarButtonItem;

// The player's bottom bar, 640 x 100. Primary edition: "题目录音" with the question-sound icon, which
// play, pause and resume the shown page's sound through the base, and "重做", which sends
// "QuestionType_redo" for the page setRedoButton remembered. Senior edition: the language toggles
// "中/EN", "EN", "中文" and "无" (named "1" to "4"), which send "QuestionEvent_switch_CHN_ENG".
// Built when first added to the display.
class OralSwitchBarItem final : public QuestionTypeExtend {
public:
    static constexpr double HEIGHT = 100;

    OralSwitchBarItem() = default;

    // Senior edition: toggle n on and the others off; any other n leaves all four off.
    void SwitchButton(int mode);
    // Primary edition: the redo button for a page whose type offers it, else the sound centred.
    void setRedoButton(int pageIndex);

    platform::Header* header1 = nullptr;
    OralSwitchBarButtonItem* button1 = nullptr;
    OralSwitchBarButtonItem* button2 = nullptr;
    OralSwitchBarButtonItem* button3 = nullptr;
    OralSwitchBarButtonItem* button4 = nullptr;
    int currentRedoPageIndex = 0;

    void dispose() override;

protected:
    void onFirstAddedToStage() override;

private:
    void buildSenior();
    void buildPrimary();
    void placeSoundButton(double x);
};

}  // namespace app
