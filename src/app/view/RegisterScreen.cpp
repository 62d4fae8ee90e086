#include "view/RegisterScreen.h"

#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/Button.h"
#include "platform/ui/Header.h"
#include "platform/ui/TextInput.h"

#include "ane/Network.h"
#include "controller/RegisterController.h"
#include "manager/PopupManager.h"
#include "manager/ScreenManager.h"
#include "manager/TextureManager.h"
#include "manager/UiManager.h"
#include "view/account/AccountParts.h"

namespace app {

RegisterScreen::RegisterScreen() {
    setScale(UiManager::scale);
}

RegisterScreen::~RegisterScreen() = default;

void RegisterScreen::onFirstAddedToStage() {
    _controller = std::make_unique<RegisterController>();
    AccountParts::recordScreen(ScreenManager::REGISTER_SCREEN, *_controller);
    UiManager::hideMenu();

    addChild(AccountParts::background(TextureManager::TESSALY_RECT_BLUE_DARK));
    std::vector<std::unique_ptr<platform::DisplayObject>> left;
    auto back = AccountParts::backArrow();
    AccountParts::onTap(back.get(), [] { ScreenManager::gotoScreen(ScreenManager::LOGIN_SCREEN); });
    left.push_back(std::move(back));
    addChild(AccountParts::header(QStringLiteral("注册新账号"), false, std::move(left)));
    addChild(AccountParts::loginPicture());

    _username = addChild(AccountParts::formInput(QStringLiteral("用户名"), AccountParts::FIRST_INPUT_Y));
    _username->setName(QStringLiteral("usernameInput"));
    _password = addChild(AccountParts::formInput(QStringLiteral("密码"), AccountParts::SECOND_INPUT_Y, true));
    _password->setName(QStringLiteral("passwordInput"));

    auto* button =
        addChild(AccountParts::formButton(QStringLiteral("注册"), AccountParts::FORM_BUTTON_Y, true));
    button->setName(QStringLiteral("registerButton"));
    button->onTriggered([this](platform::Button&) { onRegister(); });

    _message = addChild(AccountParts::messageLine(AccountParts::FORM_BUTTON_Y + 90));

    auto* agreement = addChild(UiManager::getTextField(QStringLiteral("注册即表示已阅读并同意  用户协议"), 0,
                                                       AccountParts::FORM_BUTTON_Y + 160, UiManager::WIDTH, 0,
                                                       UiManager::WHITE, UiManager::FONT_SIZE_SMALL, false,
                                                       false, false, QStringLiteral("center")));
    agreement->setName(QStringLiteral("agreementLine"));
    AccountParts::onTouchEndOpen(agreement, ScreenManager::POLICY_SCREEN);
}

void RegisterScreen::onRegister() {
    if (!Network::isConnected()) {
        PopupManager::netWorkPopup();
        return;
    }
    _controller->register_(_username->text(), _password->text(), _message);
}

void RegisterScreen::dispose() {
    if (_controller) _controller->dispose();
    _controller.reset();
    Sprite::dispose();
}

}  // namespace app
