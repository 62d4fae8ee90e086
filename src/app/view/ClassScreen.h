#pragma once

#include <memory>

#include "platform/display/Sprite.h"

namespace platform {
class TextField;
class TextInput;
}  // namespace platform

namespace app {

class ClassController;

// "classScreen": joins the pupil's account to a class by the number the teacher hands out.
class ClassScreen final : public platform::Sprite {
public:
    ClassScreen();
    ~ClassScreen() override;

    void dispose() override;

protected:
    void onFirstAddedToStage() override;

private:
    void onJoin();

    std::unique_ptr<ClassController> _controller;
    platform::TextInput* _input = nullptr;
    platform::TextField* _message = nullptr;
};

}  // namespace app
