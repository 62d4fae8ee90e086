#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/TextFormat.h"

namespace platform {
class Button;
class DisplayObject;
class Header;
class Image;
class Sprite;
class TextField;
class TextInput;
}  // namespace platform

namespace app {

class ControllerBase;

// The pieces the account, school and settings screens share, laid out in design units.
class AccountParts final {
public:
    AccountParts() = delete;

    // Where the login and registration forms place their parts.
    static constexpr double FIRST_INPUT_Y = 420;
    static constexpr double SECOND_INPUT_Y = 508;
    static constexpr double FORM_BUTTON_Y = 606;

    // 920 plus the extra height of the device.
    static double designHeight();

    // A region stretched over the whole screen.
    static std::unique_ptr<platform::DisplayObject> background(const QString& region, double alpha = 1);
    // White bold title type at 36.
    static platform::TextFormat titleFormat();
    // A 640 x 90 bar with a white bold title; dark blue when `darkBar`, else without a background.
    static std::unique_ptr<platform::Header> header(
        const QString& title, bool darkBar, std::vector<std::unique_ptr<platform::DisplayObject>> left = {},
        std::vector<std::unique_ptr<platform::DisplayObject>> right = {});
    // The back arrow, named "backButton".
    static std::unique_ptr<platform::Image> backArrow();
    // The 130 x 90 light-blue block with the back arrow of the class pages, named "backButton".
    static std::unique_ptr<platform::Sprite> backBlock();

    // The packaged picture of the login and registration forms, under the header.
    static std::unique_ptr<platform::Image> loginPicture();
    // A 460 x 68 text input on "input-bg" at x 90, text at 30.
    static std::unique_ptr<platform::TextInput> formInput(const QString& prompt, double y,
                                                          bool password = false);
    // A 460 x 68 blue button at x 90 with a white label at 30, light at rest on a dark screen.
    static std::unique_ptr<platform::Button> formButton(const QString& label, double y, bool onDark = false);
    // The red, centred message line across the screen, empty at first.
    static std::unique_ptr<platform::TextField> messageLine(double y);

    // Calls `action` when a touch on `view` ends as a tap.
    static void onTap(platform::DisplayObject* view, std::function<void()> action);
    // At the end of any touch on `view`, a tap or not: opens the screen when a network is connected,
    // else shows the network popup.
    static void onTouchEndOpen(platform::DisplayObject* view, const QString& screenId);
    // Puts the screen in the back queue and, through its controller, in the shared state.
    static void recordScreen(const QString& screenId, ControllerBase& controller);
};

}  // namespace app
