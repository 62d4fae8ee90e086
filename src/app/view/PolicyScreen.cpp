#include "view/PolicyScreen.h"

#include "platform/display/Image.h"
#include "platform/ui/Header.h"

#include "manager/ScreenManager.h"
#include "manager/TextureManager.h"
#include "manager/UiManager.h"
#include "manager/WebConfig.h"
#include "view/account/AccountParts.h"

namespace app {

PolicyScreen::PolicyScreen() {
    setScale(UiManager::scale);
    UiManager::hideMenu();
}

void PolicyScreen::onAddedToStage() {
    removeChildren();
    addChild(AccountParts::background(TextureManager::TESSALY_RECT_BLUE_DARK));
    std::vector<std::unique_ptr<platform::DisplayObject>> left;
    auto back = AccountParts::backArrow();
    _page.attachBack(back.get(), ScreenManager::REGISTER_SCREEN);
    left.push_back(std::move(back));
    addChild(AccountParts::header(QStringLiteral("服务协议"), false, std::move(left)));
    _page.open(stage(), WebConfig::policyUrl(), this);
}

void PolicyScreen::onRemovedFromStage() {
    _page.close();
}

void PolicyScreen::dispose() {
    _page.close();
    Sprite::dispose();
}

}  // namespace app
