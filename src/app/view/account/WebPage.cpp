#include "view/account/WebPage.h"

#include "platform/display/DisplayObject.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/native/WebView.h"

#include "manager/ScreenManager.h"
#include "manager/UiManager.h"

namespace app {

WebPage::WebPage() = default;
WebPage::~WebPage() = default;

QRect WebPage::viewPort() {
    if (UiManager::isIOS7() || UiManager::isIOS8())
        return {0, 90 + 40, UiManager::enabledWidth, UiManager::enabledHeight - 90};
    return {0, 117, UiManager::enabledWidth, UiManager::enabledHeight};
}

void WebPage::open(platform::Stage* stage, const QString& url, platform::DisplayObject* page) {
    if (url.isEmpty()) {
        auto notice = UiManager::getTextField(UNSET, 40, UiManager::HEAD_HEIGHT + 60, UiManager::WIDTH - 80, 0,
                                              UiManager::WHITE, UiManager::FONT_SIZE_NORMAL, false, false, false,
                                              QStringLiteral("center"));
        notice->setName(QStringLiteral("webPage_unset"));
        page->addChild(std::move(notice));
        return;
    }
    _view = platform::WebView::create(stage);
    if (!_view) return;
    _view->setViewPort(viewPort());
    _view->loadURL(url);
}

void WebPage::close() {
    _view.reset();
}

void WebPage::attachBack(platform::DisplayObject* back, const QString& screenId) {
    back->addTouchListener([this, back, screenId](platform::TouchEvent& event) {
        const bool tap = UiManager::isClick(back, event);
        if (event.touch(back, platform::TouchPhase::Began)) ScreenManager::gotoScreen(screenId);
        if (tap) close();
    });
}

}  // namespace app
