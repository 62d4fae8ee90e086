// The account screens as a pupil meets their failures: from launch, by taps, against the gateway.
#include "AccountFixture.h"
#include "data/StudentData.h"
#include "support/Contrast.h"

using app::ScreenManager;
using app::StateManager;
using testing_support::contrast;

namespace {

class AccountJourneyTest : public AccountTest {
protected:
    // "更多", the second tab, once the routing after the login has ended and a book is chosen.
    void tapMore() {
        // Only the clock moves here: a call still on its way stays so.
        for (int i = 0; i < 20 && screen() != ScreenManager::lastRequestedScreen(); ++i) _app->advance(200);
        if (screen() == ScreenManager::BOOK_SCREEN) {  // no book yet: the grid has no tab bar
            tapOn("bookCover_0");
            _app->advance(600);
        }
        platform::DisplayObject* tab = _app->findText(QStringLiteral("更多"));
        ASSERT_NE(tab, nullptr) << "no tab bar on " << screen().toStdString();
        tapAt(tab->getBounds(nullptr).center());
        _app->advance(400);
    }
    void tapAndSettle(const QString& name) {
        tapOn(name);
        finish();
    }
    QString validation() {
        auto* line = find<platform::TextField>("popup_validate");
        return line ? line->text() : QStringLiteral("<no form>");
    }
};

TEST_F(AccountJourneyTest, LoginWithoutTheServiceSaysSoAndKeepsTheForm) {
    ASSERT_EQ(screen(), ScreenManager::LOGIN_SCREEN);
    type("usernameInput", QStringLiteral("student01"));
    type("passwordInput", QStringLiteral("orvane01"));

    platform::NetworkState::setForcedOffline(true);
    tapOn("loginButton");
    EXPECT_EQ(topPopup(), QStringLiteral("请打开网络连接！"));
    tapPopupButton(QStringLiteral("确定"));
    platform::NetworkState::setForcedOffline(false);

    // The network is up but the service does not answer the door.
    _gateway.reset();
    tapOn("loginButton");
    settle();
    _app->advance(100);
    EXPECT_EQ(topPopup(), QStringLiteral("网络超时，请重新尝试！"));
    EXPECT_EQ(screen(), ScreenManager::LOGIN_SCREEN);
    EXPECT_LE(StateManager::studentId, 0);
}

TEST_F(AccountJourneyTest, AWeakNewPasswordIsNamedInTheFormAndNotSent) {
    logIn("student02", "orvane02");
    tapMore();
    ASSERT_EQ(screen(), ScreenManager::SETTING_SCREEN);
    tapOn("settingRow_1");
    _app->advance(400);
    ASSERT_EQ(screen(), ScreenManager::PROFILE_SCREEN);
    tapOn("profileRow_3");
    ASSERT_EQ(topPopup(), QStringLiteral("修改密码"));
    _gateway->admin("DELETE", "/admin/calls");
    type("popup_oldPassword", QStringLiteral("orvane02"));
    type("popup_newPassword", QStringLiteral("1"));
    type("popup_repeatPassword", QStringLiteral("1"));
    tapPopupButton(QStringLiteral("确定"));
    settle();
    EXPECT_EQ(validation(), QStringLiteral("密码至少6位任意字符！"));
    EXPECT_FALSE(sentOperations().contains("Orvane.reset_password"));

    type("popup_newPassword", QStringLiteral("orvane 3"));
    type("popup_repeatPassword", QStringLiteral("orvane 3"));
    tapPopupButton(QStringLiteral("确定"));
    settle();
    EXPECT_EQ(validation(), QStringLiteral("密码不能含空格、“-”或中文！"));
    EXPECT_FALSE(sentOperations().contains("Orvane.reset_password"));
}

// The school's answer comes after the pupil has moved on: the popup of the screen now shown stays.
TEST_F(AccountJourneyTest, ALateSchoolAnswerLeavesTheNextScreensPopupAlone) {
    logIn("student02", "orvane02");
    tapMore();
    tapOn("settingRow_3");
    _app->advance(400);
    ASSERT_EQ(screen(), ScreenManager::SCHOOL_SCREEN);
    type("keywordInput", QStringLiteral("实验"));
    tapAndSettle("searchIcon");
    ASSERT_NE(_app->find("schoolPre_0"), nullptr);
    ASSERT_TRUE(_gateway->scriptFault(
        {{"operation", "Orvane.set_school_info"}, {"kind", "delay"}, {"delay_ms", 1500}, {"count", 1}}));
    tapCell("schoolPre_0");
    tapPopupButton(QStringLiteral("确定"));
    _app->advance(400);
    tapMore();
    ASSERT_EQ(screen(), ScreenManager::SETTING_SCREEN);
    tapOn("settingRow_5");
    ASSERT_EQ(topPopup(), QStringLiteral("确定要清空音频吗？"));
    ASSERT_EQ(app::ServiceManager::openCallCount(), 1);  // the school's answer is still to come
    settle();
    _app->advance(16);
    EXPECT_TRUE(sentOperations().contains("Orvane.set_school_info"));
    EXPECT_EQ(topPopup(), QStringLiteral("确定要清空音频吗？"));
}

}  // namespace

namespace {

// What lies under the login form's label and its red message reads at 4.5:1 at least.
TEST_F(AccountJourneyTest, TheLoginFormsTextsReadAtFourAndAHalfToOne) {
    type("usernameInput", QStringLiteral("student01"));
    type("passwordInput", QStringLiteral("wrong-pass"));
    tapOn("loginButton");
    finish(600);
    ASSERT_FALSE(message().isEmpty());
    const QImage shot = _app->screenshot();
    const QRectF button = _app->find("loginButton")->getBounds(nullptr);
    const QRectF line = _app->find("messageLine")->getBounds(nullptr);
    const QColor face = shot.pixelColor(QPoint(int(button.left() + 40), int(button.center().y())));
    const QColor ground = shot.pixelColor(QPoint(int(line.left() + 10), int(line.center().y())));
    EXPECT_GE(contrast(face, QColor(QRgb(app::UiManager::WHITE))), 4.5) << face.name().toStdString();
    EXPECT_GE(contrast(ground, QColor(QRgb(app::UiManager::RED))), 4.5) << ground.name().toStdString();
}

}  // namespace
