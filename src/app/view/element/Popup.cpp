#include "view/element/Popup.h"

#include <cmath>
#include <numbers>

#include "platform/display/Image.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextInput.h"

#include "manager/TextureManager.h"
#include "manager/UiManager.h"
#include "view/element/ProgressBar.h"

namespace app {

namespace {
constexpr int kProgress = 1;
constexpr int kPassword = 2;
constexpr int kSpinner = 3;
constexpr double kPasswordHeight = 530;
constexpr double kMessageY = 40;
constexpr double kSpinnerMessageY = 200;
constexpr double kFieldWidth = 460;
constexpr double kFieldHeight = 68;
constexpr double kFirstFieldY = 110;
constexpr double kFieldStep = 88;
// About one turn a second, whatever the frame rate.
constexpr double kSpinRadiansPerMs = -2 * std::numbers::pi / 1000;
}  // namespace

Popup::Popup(const QString& msg, std::vector<std::unique_ptr<platform::Button>> buttons, int type,
             double width, double height)
    : _message(msg),
      _type(type),
      _panelWidth(width),
      _panelHeight(type == kPassword ? kPasswordHeight : height) {
    auto panel = TextureManager::getScale9Image(TextureManager::RECT_WHITE_ROUND, {10, 10, 30, 30});
    panel->setSize(_panelWidth, _panelHeight);
    panel->setName("popup_panel");
    addChild(std::move(panel));

    auto field =
        UiManager::getTextField(msg, 0, _type == kSpinner ? kSpinnerMessageY : kMessageY, _panelWidth, 0, {},
                                UiManager::FONT_SIZE_NORMAL, false, false, false, QStringLiteral("center"));
    field->setName("popup_message");
    _messageField = addChild(std::move(field));

    if (_type == kProgress) {
        auto bar = std::make_unique<ProgressBar>(0);
        bar->setPosition((_panelWidth - 374) / 2, kMessageY + _messageField->height() + 10);
        _progressBar = addChild(std::move(bar));
    } else if (_type == kPassword) {
        buildPasswordForm();
    } else if (_type == kSpinner) {
        buildSpinner();
    }

    for (auto& button : buttons) {
        if (button) _buttons.push_back(addChild(std::move(button)));
    }
}

void Popup::buildPasswordForm() {
    const QString prompts[3] = {QStringLiteral("旧密码"), QStringLiteral("新密码"),
                                QStringLiteral("确认新密码")};
    const char* names[3] = {"popup_oldPassword", "popup_newPassword", "popup_repeatPassword"};
    const double x = (_panelWidth - kFieldWidth) / 2;
    for (int i = 0; i < 3; ++i) {
        auto input = UiManager::getTextInput(TextureManager::getImage(TextureManager::INPUT_BG), x,
                                             kFirstFieldY + i * kFieldStep, kFieldWidth, kFieldHeight,
                                             0x333333, UiManager::FONT_SIZE_NORMAL, prompts[i], 15, true);
        input->setName(names[i]);
        _inputs[i] = addChild(std::move(input));
    }
    auto line =
        UiManager::getTextField({}, x, kFirstFieldY + 3 * kFieldStep, kFieldWidth, 40, UiManager::RED,
                                UiManager::FONT_SIZE_NORMAL, false, false, false, QStringLiteral("center"));
    line->setName("popup_validate");
    _validateField = addChild(std::move(line));
}

void Popup::buildSpinner() {
    auto holder = std::make_unique<platform::Sprite>();
    holder->setName("popup_spinner");
    holder->setPosition(_panelWidth / 2, 110);
    auto image = TextureManager::getImage(TextureManager::LOADINGIMG);
    // Mirrored top to bottom and centred on the holder, which turns about its origin.
    image->setScaleY(-1);
    image->setPosition(-image->width() / 2, image->height() / 2);
    holder->addChild(std::move(image));
    _spinner = addChild(std::move(holder));
    _spin.startFrames([this](std::int64_t elapsedMs) {
        if (!_spinner) return;
        _spinner->setRotation(
            std::fmod(_spinner->rotation() + kSpinRadiansPerMs * elapsedMs, 2 * std::numbers::pi));
    });
}

void Popup::updateProgress(int value) {
    if (isDisposed() || !_progressBar) return;
    _progressBar->setProgress(value);
}

QString Popup::oldPassword() const {
    return _inputs[0] ? _inputs[0]->text() : QString();
}

QString Popup::newPassword() const {
    return _inputs[1] ? _inputs[1]->text() : QString();
}

bool Popup::isPasswordValid() const {
    if (!_inputs[2]) return false;
    const QString fresh = newPassword();
    return fresh == _inputs[2]->text() && !fresh.isEmpty() && !oldPassword().isEmpty();
}

void Popup::shoValidateMsg(const QString& text) {
    if (_validateField) _validateField->setText(text);
}

platform::Button* Popup::buttonLabelled(const QString& label) const {
    for (platform::Button* button : _buttons)
        if (button->label() == label) return button;
    return nullptr;
}

void Popup::dispose() {
    _spin.stop();
    _messageField = nullptr;
    _progressBar = nullptr;
    for (auto*& input : _inputs) input = nullptr;
    _validateField = nullptr;
    _spinner = nullptr;
    _buttons.clear();
    Sprite::dispose();
}

}  // namespace app
