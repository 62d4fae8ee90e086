#pragma once

#include <memory>

#include "platform/display/Sprite.h"

namespace platform {
class TextField;
class TextInput;
}  // namespace platform

namespace app {

class LoginController;

// "loginScreen": user name, password, the login button and the links to registration and to the
// find-password page.
class LoginScreen final : public platform::Sprite {
public:
    LoginScreen();
    ~LoginScreen() override;

    void dispose() override;

protected:
    void onFirstAddedToStage() override;

private:
    void onLogin();

    std::unique_ptr<LoginController> _controller;
    platform::TextInput* _username = nullptr;
    platform::TextInput* _password = nullptr;
    platform::TextField* _message = nullptr;
};

}  // namespace app
