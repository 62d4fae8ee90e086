// Without a network every form that the pupil sends shows the network popup and sends nothing.
#include "AccountFixture.h"

using app::ScreenManager;

namespace {

struct OfflineCase {
    const char* name;
    const char* screen;
    const char* input;  // typed into this input first, when given
    const char* text;
    const char* control;  // tapped
};

void PrintTo(const OfflineCase& c, std::ostream* os) {
    *os << c.name;
}

class OfflineTest : public AccountTest, public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(OfflineTest, ShowsTheNetworkPopupAndSendsNothing) {
    const OfflineCase& c = GetParam();
    app::StateManager::studentId = 10001;
    go(c.screen);
    if (c.input) type(c.input, QString::fromUtf8(c.text));
    platform::NetworkState::setForcedOffline(true);
    tapOn(c.control);
    EXPECT_EQ(topPopup(), QStringLiteral("请打开网络连接！"));
    _app->advance(400);
    EXPECT_EQ(screen(), QString(c.screen));
    platform::NetworkState::setForcedOffline(false);
    settle();
    EXPECT_TRUE(sentOperations().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, OfflineTest,
    ::testing::Values(OfflineCase{"login", "loginScreen", "usernameInput", "student01", "loginButton"},
                      OfflineCase{"register", "registerScreen", "usernameInput", "pupil2024",
                                  "registerButton"},
                      OfflineCase{"agreement", "registerScreen", nullptr, "", "agreementLine"},
                      OfflineCase{"joinClass", "classScreen", "classInput", "88888888", "joinButton"},
                      OfflineCase{"howTo", "classScreen", nullptr, "", "classHint"},
                      OfflineCase{"schoolSearch", "schoolScreen", "keywordInput", "实验", "searchIcon"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
