#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/time/Clock.h"

namespace platform {
class Button;
class TextField;
class TextInput;
}  // namespace platform

namespace app {

class ProgressBar;

// The popup box: a white panel with curved corners, a centred message, the body of its type and the
// buttons it is given, which keep the positions they were made with. Types: 0 message, 1 progress
// bar, 2 password form (always 530 high), 3 spinner, 4 waiting (no body).
class Popup final : public platform::Sprite {
public:
    Popup(const QString& msg, std::vector<std::unique_ptr<platform::Button>> buttons = {}, int type = 0,
          double width = 560, double height = 244);

    int type() const { return _type; }
    const QString& message() const { return _message; }
    double panelWidth() const { return _panelWidth; }
    double panelHeight() const { return _panelHeight; }

    // Type 1: the bar's percentage. Nothing happens once the popup is disposed.
    void updateProgress(int value);

    // Type 2: the typed passwords, the form check and the validation line.
    QString oldPassword() const;
    QString newPassword() const;
    bool isPasswordValid() const;
    void shoValidateMsg(const QString& text);

    platform::TextField* messageField() const { return _messageField; }
    ProgressBar* progressBar() const { return _progressBar; }
    platform::TextInput* oldPasswordInput() const { return _inputs[0]; }
    platform::TextInput* newPasswordInput() const { return _inputs[1]; }
    platform::TextInput* repeatPasswordInput() const { return _inputs[2]; }
    platform::TextField* validateField() const { return _validateField; }
    platform::DisplayObject* spinner() const { return _spinner; }
    const std::vector<platform::Button*>& buttons() const { return _buttons; }
    platform::Button* buttonLabelled(const QString& label) const;

    void dispose() override;

private:
    void buildPasswordForm();
    void buildSpinner();

    QString _message;
    int _type;
    double _panelWidth;
    double _panelHeight;
    platform::TextField* _messageField = nullptr;
    ProgressBar* _progressBar = nullptr;
    platform::TextInput* _inputs[3] = {nullptr, nullptr, nullptr};
    platform::TextField* _validateField = nullptr;
    platform::DisplayObject* _spinner = nullptr;
    std::vector<platform::Button*> _buttons;
    platform::Timer _spin;
};

}  // namespace app
