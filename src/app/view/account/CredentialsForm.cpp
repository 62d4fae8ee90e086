#include "view/account/CredentialsForm.h"

#include "platform/display/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Header.h"
#include "platform/ui/TextInput.h"

#include "ane/Network.h"
#include "manager/PopupManager.h"
#include "manager/ScreenManager.h"
#include "manager/TextureManager.h"
#include "manager/UiManager.h"
#include "view/account/AccountParts.h"

namespace app {

CredentialsForm::CredentialsForm() {
    setScale(UiManager::scale);
}

void CredentialsForm::buildForm(const QString& title, const QString& buttonLabel, const QString& buttonName,
                                bool backToLogin) {
    addChild(AccountParts::background(TextureManager::TESSALY_RECT_BLUE_DARK));
    std::vector<std::unique_ptr<platform::DisplayObject>> left;
    if (backToLogin) {
        auto back = AccountParts::backArrow();
        AccountParts::onTap(back.get(), [] { ScreenManager::gotoScreen(ScreenManager::LOGIN_SCREEN); });
        left.push_back(std::move(back));
    }
    addChild(AccountParts::header(title, false, std::move(left)));
    addChild(AccountParts::loginPicture());

    _username = addChild(AccountParts::formInput(QStringLiteral("用户名"), AccountParts::FIRST_INPUT_Y));
    _username->setName(QStringLiteral("usernameInput"));
    _password = addChild(AccountParts::formInput(QStringLiteral("密码"), AccountParts::SECOND_INPUT_Y, true));
    _password->setName(QStringLiteral("passwordInput"));

    auto* button = addChild(AccountParts::formButton(buttonLabel, AccountParts::FORM_BUTTON_Y, true));
    button->setName(buttonName);
    button->onTriggered([this](platform::Button&) {
        if (!Network::isConnected()) {
            PopupManager::netWorkPopup();
            return;
        }
        send(_username->text(), _password->text());
    });
}

}  // namespace app
