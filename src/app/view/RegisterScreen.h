#pragma once

#include <memory>

#include "platform/display/Sprite.h"

namespace platform {
class TextField;
class TextInput;
}  // namespace platform

namespace app {

class RegisterController;

// "registerScreen": a new account's user name and password, and the line to the service agreement.
class RegisterScreen final : public platform::Sprite {
public:
    RegisterScreen();
    ~RegisterScreen() override;

    void dispose() override;

protected:
    void onFirstAddedToStage() override;

private:
    void onRegister();

    std::unique_ptr<RegisterController> _controller;
    platform::TextInput* _username = nullptr;
    platform::TextInput* _password = nullptr;
    platform::TextField* _message = nullptr;
};

}  // namespace app
