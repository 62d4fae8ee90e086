#pragma once

#include <QString>
#include <array>

#include "platform/display/Sprite.h"

namespace platform {
class Image;
class TextField;
}  // namespace platform

namespace app {

// The circular letter badge of a choice option, 60 x 60: unselected, selected, right and wrong faces
// from the atlas. It shows what its page tells it and reports the state it shows; the page listens
// for touches on it. Built when first added to the display.
class OptionButtonItem final : public platform::Sprite {
public:
    explicit OptionButtonItem(int state = 1, const QString& label = QStringLiteral("A"),
                              bool isTFQuestion = false);

    // States 1 to 4; any other hides every face, turns the label white and keeps buttonStatus.
    // Only after the badge has been added to the display.
    void showOptionButton(int state);

    int buttonStatus = -1;
    bool isTFQuestion = false;

    void dispose() override;

protected:
    void onFirstAddedToStage() override;

private:
    void centreLabel();

    int _initialState;
    QString _label;
    std::array<platform::Image*, 4> _faces{};
    platform::TextField* _labelTxt = nullptr;
};

}  // namespace app
