#include "manager/ScreenManager.h"

#include "platform/display/Stage.h"
#include "platform/display/WeakRef.h"
#include "platform/ui/ScreenNavigator.h"

#include "manager/UiManager.h"
#include "util/Util.h"
#include "view/BookScreen.h"
#include "view/QuestionScreen.h"
#include "view/UnitScreen.h"

namespace app {

namespace {
QString g_last;
platform::WeakRef<platform::ScreenNavigator> g_navigator;

// Screens register here in the order of the id table; an id whose screen is not built stays out.
void registerScreens() {
    ScreenManager::addScreen(ScreenManager::BOOK_SCREEN, [] { return std::make_unique<BookScreen>(); });
    ScreenManager::addScreen(ScreenManager::UNIT_SCREEN, [] { return std::make_unique<UnitScreen>(); });
    ScreenManager::addScreen(ScreenManager::QUESTION_SCREEN,
                             [] { return std::make_unique<QuestionScreen>(); });
}
}  // namespace

void ScreenManager::init(platform::DisplayObject* stage) {
    g_last.clear();
    const double width = stage ? stage->width() : 640;
    auto* navigator = new platform::ScreenNavigator(width);
    navigator->setName("screenNavigator");
    if (UiManager::isIOS7() || UiManager::isIOS8()) navigator->setY(40);
    g_navigator = stage->addChild(navigator);
    registerScreens();
}

void ScreenManager::addScreen(const QString& id, ScreenFactory factory) {
    if (auto* navigator = g_navigator.get()) navigator->addScreen(id, std::move(factory));
}

void ScreenManager::gotoScreen(const QString& screenId) {
    debug("gotoScreen:" + screenId);
    g_last = screenId;
    if (auto* navigator = g_navigator.get()) navigator->showScreen(screenId);
}

platform::ScreenNavigator* ScreenManager::navigator() {
    return g_navigator.get();
}

QString ScreenManager::lastRequestedScreen() {
    return g_last;
}

}  // namespace app
