#include "view/LoginScreen.h"

#include "platform/display/TextField.h"

#include "controller/LoginController.h"
#include "manager/ScreenManager.h"
#include "manager/UiManager.h"
#include "view/account/AccountParts.h"

namespace app {

LoginScreen::LoginScreen() = default;
LoginScreen::~LoginScreen() = default;

void LoginScreen::onFirstAddedToStage() {
    _controller = std::make_unique<LoginController>();
    AccountParts::recordScreen(ScreenManager::LOGIN_SCREEN, *_controller);
    UiManager::hideMenu();
    buildForm(QStringLiteral("登录"), QStringLiteral("登录"), QStringLiteral("loginButton"), false);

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

// Nothing is tested here: empty texts go out as they are.
void LoginScreen::send(const QString& name, const QString& password) {
    _controller->login(name, password, _message);
}

void LoginScreen::dispose() {
    if (_controller) _controller->dispose();
    _controller.reset();
    CredentialsForm::dispose();
}

}  // namespace app
