// Every screen of the account, school and settings pages as the device shows it.
#include "AccountFixture.h"

using app::ScreenManager;

namespace {

class ScreenshotTest : public AccountTest {
protected:
    void shoot(const QString& name) {
        _app->advance(600);
        const QImage shot = _app->screenshot();
        EXPECT_FALSE(shot.isNull());
        EXPECT_EQ(shot.size(), QSize(720, 1280));
        _app->saveScreenshot("account_" + name);
    }
};

TEST_F(ScreenshotTest, FormsAndPages) {
    type("usernameInput", "student01");
    type("passwordInput", "wrong-pass");
    tapOn("loginButton");
    finish();
    shoot("login");
    go(ScreenManager::REGISTER_SCREEN);
    type("usernameInput", "abc_de");
    type("passwordInput", "secret1");
    tapOn("registerButton");
    shoot("register");
    go(ScreenManager::FIND_PASSWORD_SCREEN);
    shoot("find_password");
    go(ScreenManager::POLICY_SCREEN);
    shoot("policy");
}

TEST_F(ScreenshotTest, AccountScreens) {
    logIn("student02", "orvane02");
    go(ScreenManager::SETTING_SCREEN);
    shoot("setting");
    go(ScreenManager::PROFILE_SCREEN);
    shoot("profile");
    go(ScreenManager::CLASS_SCREEN);
    type("classInput", "11111111");
    tapOn("joinButton");
    finish(0);
    shoot("class");
    go(ScreenManager::CLASS_STATEMENT_SCREEN);
    shoot("class_statement");
}

TEST_F(ScreenshotTest, Pickers) {
    logIn("student01", "orvane01");
    shoot("school_provinces");
    tapCell("provincePre_9");
    shoot("school_cities");
    tapCell("cityPre_0");
    shoot("school_districts");
    type("keywordInput", QStringLiteral("实验"));
    tapOn("searchIcon");
    finish(0);
    shoot("school_list");
    tapCell("schoolPre_0");
    shoot("school_confirm");
    tapPopupButton(QStringLiteral("取消"));
    go(ScreenManager::SCHOOL_CLASS_SCREEN);
    tapCell("gradePre_2");
    tapCell("classPre_1");
    shoot("school_class");
}

}  // namespace
