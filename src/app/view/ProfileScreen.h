#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "platform/display/Sprite.h"

namespace platform {
class TextInput;
}

namespace app {

class ProfileController;

// "profileScreen": the user name, the pupil's own name (sent when the screen is left by its back
// button) and the password change.
class ProfileScreen final : public platform::Sprite {
public:
    ProfileScreen();
    ~ProfileScreen() override;

    void dispose() override;

    static constexpr double ROW_HEIGHT = 100;
    static constexpr double NAME_BOX_HEIGHT = 68;  // the forms' input box

protected:
    void onFirstAddedToStage() override;

private:
    platform::Sprite* addRow(int index, const QString& icon, const QString& label);
    void onBack();

    std::unique_ptr<ProfileController> _controller;
    platform::TextInput* _realname = nullptr;
    bool _leaving = false;
};

}  // namespace app
