// The profile: the name change sent on leaving, its answer and its ten-second guard.
#include "AccountFixture.h"
#include "data/StudentData.h"

using app::ScreenManager;
using app::StateManager;

namespace {

class ProfileTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        logIn("student02", "orvane02");
        go(ScreenManager::SETTING_SCREEN);
        tapOn("settingRow_1");
        _app->advance(400);
        ASSERT_EQ(screen(), ScreenManager::PROFILE_SCREEN);
        _gateway->admin("DELETE", "/admin/calls");
    }
    QString storedName() { return app::StudentData().getStudent()->value("realname").toString(); }
};

TEST_F(ProfileTest, ShowsTheUserNameAndTheOwnName) {
    EXPECT_TRUE(_app->showsText("用户名："));
    EXPECT_TRUE(_app->showsText("student02"));
    EXPECT_EQ(find<platform::TextInput>("realnameInput")->text(), QStringLiteral("小红"));
    EXPECT_FALSE(app::UiManager::menu()->visible() && app::UiManager::menu()->alpha() > 0.99);
}

TEST_F(ProfileTest, AnAcceptedNameIsStoredAndThePupilReturns) {
    type("realnameInput", QStringLiteral("红红"));
    tapOn("backButton");
    EXPECT_EQ(topPopup(), QStringLiteral("正在更新数据......"));
    finish();
    EXPECT_EQ(lastArgument("Orvane.set_nickname").value("nickname").toString(), QStringLiteral("红红"));
    EXPECT_EQ(storedName(), QStringLiteral("红红"));
    EXPECT_EQ(StateManager::realname.value_or(""), QStringLiteral("红红"));
    EXPECT_TRUE(popups().isEmpty());
    EXPECT_EQ(screen(), ScreenManager::SETTING_SCREEN);
}

TEST_F(ProfileTest, AnEmptyNameIsSentAndStoredEmpty) {
    type("realnameInput", QString());
    tapOn("backButton");
    finish();
    EXPECT_EQ(storedName(), QString());
    EXPECT_EQ(StateManager::realname, std::optional<QString>(QString()));
}

TEST_F(ProfileTest, WithoutAnAnswerThePupilLeavesAfterTenSecondsAndNothingIsStored) {
    _gateway->scriptFault({{"operation", "Orvane.set_nickname"}, {"kind", "no_answer"}});
    type("realnameInput", QStringLiteral("红红"));
    tapOn("backButton");
    tapOn("backButton");  // a second tap during the wait does nothing
    _app->advance(9999);
    EXPECT_EQ(screen(), ScreenManager::PROFILE_SCREEN);
    _app->advance(401);
    EXPECT_EQ(screen(), ScreenManager::SETTING_SCREEN);
    EXPECT_TRUE(popups().isEmpty());  // no time-out message
    EXPECT_EQ(storedName(), QStringLiteral("小红"));
    EXPECT_TRUE(logged("setNickname memberId"));
}

TEST_F(ProfileTest, ARefusedNameIsNotStoredAndThePupilLeavesAllTheSame) {
    _gateway->scriptFault({{"operation", "Orvane.set_nickname"}, {"kind", "err_no"}, {"err_no", 1500}});
    type("realnameInput", QStringLiteral("红红"));
    tapOn("backButton");
    finish();
    EXPECT_EQ(storedName(), QStringLiteral("小红"));
    EXPECT_EQ(screen(), ScreenManager::SETTING_SCREEN);
}

TEST_F(ProfileTest, TheBackKeyLeavesWithoutSendingTheName) {
    type("realnameInput", QStringLiteral("红红"));
    _app->pressBack();
    finish();
    EXPECT_EQ(screen(), ScreenManager::SETTING_SCREEN);
    EXPECT_TRUE(sentOperations().isEmpty());
}

TEST_F(ProfileTest, ThePasswordRowOpensThePasswordForm) {
    tapOn("profileRow_3");
    EXPECT_EQ(topPopup(), QStringLiteral("修改密码"));
}

}  // namespace
