#include "view/RegisterScreen.h"

#include "platform/display/TextField.h"

#include "controller/RegisterController.h"
#include "manager/ScreenManager.h"
#include "manager/UiManager.h"
#include "view/account/AccountParts.h"

namespace app {

RegisterScreen::RegisterScreen() = default;
RegisterScreen::~RegisterScreen() = default;

void RegisterScreen::onFirstAddedToStage() {
    _controller = std::make_unique<RegisterController>();
    AccountParts::recordScreen(ScreenManager::REGISTER_SCREEN, *_controller);
    UiManager::hideMenu();
    buildForm(QStringLiteral("注册新账号"), QStringLiteral("注册"), QStringLiteral("registerButton"), true);

    _message = addChild(AccountParts::messageLine(AccountParts::FORM_BUTTON_Y + 90));
    auto* agreement = addChild(UiManager::getTextField(QStringLiteral("注册即表示已阅读并同意  用户协议"), 0,
                                                       AccountParts::FORM_BUTTON_Y + 160, UiManager::WIDTH, 0,
                                                       UiManager::WHITE, UiManager::FONT_SIZE_SMALL, false,
                                                       false, false, QStringLiteral("center")));
    agreement->setName(QStringLiteral("agreementLine"));
    AccountParts::onTouchEndOpen(agreement, ScreenManager::POLICY_SCREEN);
}

void RegisterScreen::send(const QString& name, const QString& password) {
    _controller->register_(name, password, _message);
}

void RegisterScreen::dispose() {
    if (_controller) _controller->dispose();
    _controller.reset();
    CredentialsForm::dispose();
}

}  // namespace app
