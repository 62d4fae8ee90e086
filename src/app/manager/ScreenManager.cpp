#include "manager/ScreenManager.h"

#include "platform/display/Stage.h"
#include "platform/display/WeakRef.h"
#include "platform/ui/ScreenNavigator.h"

#include "manager/UiManager.h"
#include "util/Util.h"
#include "view/BookScreen.h"
#include "view/ClassScreen.h"
#include "view/ClassStatementScreen.h"
#include "view/CourseScreen.h"
#include "view/FindPasswordScreen.h"
#include "view/HomeScreen.h"
#include "view/LoginScreen.h"
#include "view/PolicyScreen.h"
#include "view/PracticeScreen.h"
#include "view/ProfileScreen.h"
#include "view/QuestionScreen.h"
#include "view/RegisterScreen.h"
#include "view/ResultScreen.h"
#include "view/SchoolClassScreen.h"
#include "view/SchoolScreen.h"
#include "view/SettingScreen.h"
#include "view/UnitScreen.h"

namespace app {

namespace {
QString g_last;
platform::WeakRef<platform::ScreenNavigator> g_navigator;

// Screens register here in the order of the id table; an id whose screen is not built stays out.
void registerScreens() {
    ScreenManager::addScreen(ScreenManager::BOOK_SCREEN, [] { return std::make_unique<BookScreen>(); });
    ScreenManager::addScreen(ScreenManager::COURSE_SCREEN, [] { return std::make_unique<CourseScreen>(); });
    ScreenManager::addScreen(ScreenManager::PRACTICE_SCREEN,
                             [] { return std::make_unique<PracticeScreen>(); });
    ScreenManager::addScreen(ScreenManager::CLASS_SCREEN, [] { return std::make_unique<ClassScreen>(); });
    ScreenManager::addScreen(ScreenManager::LOGIN_SCREEN, [] { return std::make_unique<LoginScreen>(); });
    ScreenManager::addScreen(ScreenManager::PROFILE_SCREEN, [] { return std::make_unique<ProfileScreen>(); });
    ScreenManager::addScreen(ScreenManager::RESULT_SCREEN, [] { return std::make_unique<ResultScreen>(); });
    ScreenManager::addScreen(ScreenManager::SETTING_SCREEN, [] { return std::make_unique<SettingScreen>(); });
    ScreenManager::addScreen(ScreenManager::UNIT_SCREEN, [] { return std::make_unique<UnitScreen>(); });
    ScreenManager::addScreen(ScreenManager::REGISTER_SCREEN,
                             [] { return std::make_unique<RegisterScreen>(); });
    ScreenManager::addScreen(ScreenManager::POLICY_SCREEN, [] { return std::make_unique<PolicyScreen>(); });
    ScreenManager::addScreen(ScreenManager::CLASS_STATEMENT_SCREEN,
                             [] { return std::make_unique<ClassStatementScreen>(); });
    ScreenManager::addScreen(ScreenManager::QUESTION_SCREEN, [] { return std::make_unique<QuestionScreen>(); });
    ScreenManager::addScreen(ScreenManager::SCHOOL_SCREEN, [] { return std::make_unique<SchoolScreen>(); });
    ScreenManager::addScreen(ScreenManager::SCHOOL_CLASS_SCREEN,
                             [] { return std::make_unique<SchoolClassScreen>(); });
    ScreenManager::addScreen(ScreenManager::FIND_PASSWORD_SCREEN,
                             [] { return std::make_unique<FindPasswordScreen>(); });
    ScreenManager::addScreen(ScreenManager::HOME_SCREEN, [] { return std::make_unique<HomeScreen>(); });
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
