#include "PopupFixture.h"

using app::PopupManager;

namespace {

const QString kTimeout = QStringLiteral("网络超时，请重新尝试！");

TEST_F(PopupTest, AnAnswerInTimeEndsTheWaitWithoutATimeout) {
    PopupManager::showWaitingPopup(QStringLiteral("登陆中..."));
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->name(), "waiting_Popup");
    const auto call = _remote.send();
    _app->advance(3000);
    _remote.finish(call);
    PopupManager::hideLoadingPopup();
    EXPECT_FALSE(layer()->visible());
    _app->advance(10000);
    EXPECT_FALSE(layer()->visible());
    EXPECT_EQ(_remote.closedByGuard, 0);
}

struct TimeoutCase {
    const char* name;
    bool isShowOverTime;
};

class TimeoutTest : public PopupTest, public ::testing::WithParamInterface<TimeoutCase> {};

TEST_P(TimeoutTest, ASilentCallIsClosedAfterTenSeconds) {
    PopupManager::showWaitingPopup(QStringLiteral("注册中..."), GetParam().isShowOverTime);
    const auto call = _remote.send();
    _app->advance(9999);
    EXPECT_EQ(top()->name(), "waiting_Popup");
    EXPECT_TRUE(_remote.open.count(call));
    _app->advance(1);
    EXPECT_EQ(_remote.closedByGuard, 1);
    EXPECT_FALSE(_remote.open.count(call));
    if (GetParam().isShowOverTime) {
        ASSERT_EQ(popups().size(), 1);
        EXPECT_EQ(top()->message(), kTimeout);
    } else {
        EXPECT_FALSE(layer()->visible());
    }
}

INSTANTIATE_TEST_SUITE_P(Guard, TimeoutTest,
                         ::testing::Values(TimeoutCase{"WithItsMessage", true},
                                           TimeoutCase{"Silently", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupTest, AGuardWithNoCallOpenDoesNothing) {
    PopupManager::showWaitingPopup();
    _app->advance(10000);
    EXPECT_EQ(_remote.closedByGuard, 0);
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->name(), "waiting_Popup");
}

TEST_F(PopupTest, TwoCallsInARowEachHaveTheirOwnTenSeconds) {
    PopupManager::showWaitingPopup();
    const auto first = _remote.send();
    _app->advance(3000);
    _remote.finish(first);
    PopupManager::hideLoadingPopup();
    _app->advance(2000);
    PopupManager::showWaitingPopup();
    const auto second = _remote.send();
    _app->advance(5000);  // ten seconds after the first call
    EXPECT_TRUE(_remote.open.count(second));
    EXPECT_EQ(top()->name(), "waiting_Popup");
    _app->advance(5000);
    EXPECT_FALSE(_remote.open.count(second));
    EXPECT_EQ(top()->message(), kTimeout);
}

TEST_F(PopupTest, ANewGuardCancelsTheOneBeforeIt) {
    PopupManager::showWaitingPopup();
    _remote.send();  // never answered, its wait never hidden
    _app->advance(4000);
    PopupManager::showWaitingPopup();
    const auto later = _remote.send();
    _app->advance(6000);  // the first guard's time
    EXPECT_TRUE(_remote.open.count(later));
    EXPECT_EQ(_remote.closedByGuard, 0);
    _app->advance(4000);
    EXPECT_EQ(_remote.closedByGuard, 1);
    EXPECT_FALSE(_remote.open.count(later));
}

TEST_F(PopupTest, HidingTheLoadingPopupCancelsThePendingGuard) {
    PopupManager::showWaitingPopup();
    EXPECT_TRUE(PopupManager::isWaitingGuardPending());
    PopupManager::hideLoadingPopup();
    EXPECT_FALSE(PopupManager::isWaitingGuardPending());
}

}  // namespace
