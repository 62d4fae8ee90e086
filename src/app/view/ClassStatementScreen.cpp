#include "view/ClassStatementScreen.h"

#include "platform/display/Sprite.h"
#include "platform/ui/Header.h"

#include "manager/ScreenManager.h"
#include "manager/TextureManager.h"
#include "manager/UiManager.h"
#include "manager/WebConfig.h"
#include "view/account/AccountParts.h"

namespace app {

ClassStatementScreen::ClassStatementScreen() {
    setScale(UiManager::scale);
    UiManager::hideMenu();
}

void ClassStatementScreen::onFirstAddedToStage() {
    addChild(AccountParts::background(TextureManager::TESSALY_RECT_BLUE_DARK));
    addChild(AccountParts::header(QStringLiteral("如何加入班级"), false));
    auto* back = addChild(AccountParts::backBlock());
    _page.attachBack(back, ScreenManager::CLASS_SCREEN);
    _page.open(stage(), WebConfig::joinClassUrl(), this);
}

void ClassStatementScreen::onRemovedFromStage() {
    _page.close();
}

void ClassStatementScreen::dispose() {
    _page.close();
    Sprite::dispose();
}

}  // namespace app
