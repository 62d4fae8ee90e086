#include "view/LoginScreen.h"

#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/Button.h"
#include "platform/ui/Header.h"
#include "platform/ui/TextInput.h"

#include "ane/Network.h"
#include "controller/LoginController.h"
#include "manager/PopupManager.h"
#include "manager/ScreenManager.h"
#include "manager/TextureManager.h"
#include "manager/UiManager.h"
#include "view/account/AccountParts.h"

namespace app {

LoginScreen::LoginScreen() {
    setScale(UiManager::scale);
}

LoginScreen::~LoginScreen() = default;

void LoginScreen::onFirstAddedToStage() {
    _controller = std::make_unique<LoginController>();
    AccountParts::recordScreen(ScreenManager::LOGIN_SCREEN, *_controller);
    UiManager::hideMenu();

    addChild(AccountParts::background(TextureManager::TESSALY_RECT_BLUE_DARK));
    addChild(AccountParts::header(QStringLiteral("登录"), false));
    addChild(AccountParts::loginPicture());

    _username = addChild(AccountParts::formInput(QStringLiteral("用户名"), AccountParts::FIRST_INPUT_Y));
    _username->setName(QStringLiteral("usernameInput"));
    _password = addChild(AccountParts::formInput(QStringLiteral("密码"), AccountParts::SECOND_INPUT_Y, true));
    _password->setName(QStringLiteral("passwordInput"));

    auto* button =
        addChild(AccountParts::formButton(QStringLiteral("登录"), AccountParts::FORM_BUTTON_Y, true));
    button->setName(QStringLiteral("loginButton"));
    button->onTriggered([this](platform::Button&) { onLogin(); });

    const double linkY = AccountParts::FORM_BUTTON_Y + 100;
    auto* reg = addChild(UiManager::getTextField(QStringLiteral("注册"), 90, linkY, 0, 0, UiManager::WHITE,
                                                 UiManager::FONT_SIZE_NORMAL));
    reg->setName(QStringLiteral("registerLink"));
    AccountParts::onTap(reg, [] { ScreenManager::gotoScreen(ScreenManager::REGISTER_SCREEN); });
    auto* find = addChild(UiManager::getTextField(QStringLiteral("找回密码"), 0, linkY, 0, 0,
                                                  UiManager::WHITE, UiManager::FONT_SIZE_NORMAL));
    find->setX(550 - find->width());
    find->setName(QStringLiteral("findPasswordLink"));
    AccountParts::onTap(find, [] { ScreenManager::gotoScreen(ScreenManager::FIND_PASSWORD_SCREEN); });

    _message = addChild(AccountParts::messageLine(linkY + 70));
}

void LoginScreen::onLogin() {
    if (!Network::isConnected()) {
        PopupManager::netWorkPopup();
        return;
    }
    _controller->login(_username->text(), _password->text(), _message);
}

void LoginScreen::dispose() {
    if (_controller) _controller->dispose();
    _controller.reset();
    Sprite::dispose();
}

}  // namespace app
