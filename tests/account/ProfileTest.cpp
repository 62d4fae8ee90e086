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
    auto* name = find<platform::TextInput>("realnameInput");
    EXPECT_EQ(name->text(), QStringLiteral("小红"));
    // The field shows its box, as the forms' inputs do.
    ASSERT_NE(name->background(), nullptr);
    EXPECT_TRUE(name->background()->visible());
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

struct FailureCase {
    const char* name;
    const char* kind;  // the gateway's scripted fault; nullptr: offline
    std::int64_t waitMs;
    const char* message;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileFailureTest : public ProfileTest, public ::testing::WithParamInterface<FailureCase> {};

// A name change that fails keeps the old name, and the pupil is told it was not saved.
TEST_P(ProfileFailureTest, TheOldNameStaysAndThePupilIsTold) {
    const FailureCase& c = GetParam();
    if (c.kind)
        _gateway->scriptFault({{"operation", "Orvane.set_nickname"}, {"kind", c.kind}, {"err_no", 1500}});
    else
        platform::NetworkState::setForcedOffline(true);
    type("realnameInput", QStringLiteral("红红"));
    tapOn("backButton");
    tapOn("backButton");  // a second tap during the wait does nothing
    settle();
    _app->advance(c.waitMs);
    finish();
    EXPECT_EQ(screen(), ScreenManager::SETTING_SCREEN);
    EXPECT_EQ(topPopup(), QString::fromUtf8(c.message));
    EXPECT_EQ(storedName(), QStringLiteral("小红"));
    EXPECT_EQ(StateManager::realname.value_or(""), QStringLiteral("小红"));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ProfileFailureTest,
    ::testing::Values(FailureCase{"NoAnswer", "no_answer", 10000, "网络超时，请重新尝试！"},
                      FailureCase{"Fault", "fault", 10000, "网络超时，请重新尝试！"},
                      FailureCase{"Refused", "err_no", 0, "服务器繁忙，请稍后再试！"},
                      FailureCase{"Offline", nullptr, 0, "请打开网络连接！"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileTest, WithoutAnAnswerThePupilLeavesAfterTenSeconds) {
    _gateway->scriptFault({{"operation", "Orvane.set_nickname"}, {"kind", "no_answer"}});
    tapOn("backButton");
    _app->advance(9999);
    EXPECT_EQ(screen(), ScreenManager::PROFILE_SCREEN);
    _app->advance(401);
    EXPECT_EQ(screen(), ScreenManager::SETTING_SCREEN);
    EXPECT_TRUE(logged("setNickname memberId"));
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
