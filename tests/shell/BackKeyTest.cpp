#include <gtest/gtest.h>

#include "platform/native/Device.h"
#include "platform/native/PlatformServices.h"
#include "platform/time/ManualClock.h"

#include "controller/AndroidBackKey.h"
#include "controller/ControllerBase.h"
#include "core/Vistor.h"
#include "manager/ScreenManager.h"
#include "manager/StateManager.h"

using namespace app;
using platform::Device;

class BackKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto clock = std::make_unique<platform::ManualClock>();
        manual = clock.get();
        platform::Clock::install(std::move(clock));
        StateManager::resetForLaunch();
        Device::instance().reset();
        Device::instance().setExitHandler([] {});
        AndroidBackKey::instance().reset();
        platform::PlatformServices::instance().clearCalls();
        Vistor::screenPathManager = std::make_unique<ScreenPathManager>();
        ScreenManager::gotoScreen("");
        AndroidBackKey::instance().startBack(2000);
    }
    void TearDown() override {
        AndroidBackKey::instance().reset();
        Device::instance().reset();
        platform::Clock::install(nullptr);
    }
    // A screen recording itself as the screens do when laid out.
    void show(const QString& id, bool queue = true) {
        if (queue) Vistor::screenPathManager->creatScreenQueue(id);
        ControllerBase().updateScreenState(StateManager::currentScreen.value_or(QString()), id);
    }
    int tips() const {
        int n = 0;
        for (const auto& call : platform::PlatformServices::instance().calls())
            if (call.name == "Tip" && call.arguments.value(0).toString() == "再按一次退出程序") ++n;
        return n;
    }
    void back() { Device::instance().pressKey(Device::kBackKey); }
    platform::ManualClock* manual = nullptr;
};

TEST_F(BackKeyTest, RootScreenQuitsOnSecondPressWithinTheInterval) {
    struct Case {
        std::int64_t gap;
        int exits;
        int tips;
    };
    const Case cases[] = {{1999, 1, 1}, {2000, 0, 2}, {2500, 0, 2}};
    for (const auto& c : cases) {
        SetUp();
        show("loginScreen");
        show("unitScreen");
        back();
        manual->advance(c.gap);
        back();
        EXPECT_EQ(Device::instance().exitCount(), c.exits) << c.gap;
        EXPECT_EQ(tips(), c.tips) << c.gap;
    }
}

TEST_F(BackKeyTest, SecondPressAfterTheIntervalReArmsIt) {
    show("loginScreen");
    show("unitScreen");
    back();
    manual->advance(3000);
    back();  // toast again, counter back to 1
    manual->advance(1000);
    back();
    EXPECT_EQ(Device::instance().exitCount(), 1);
}

TEST_F(BackKeyTest, CounterIsSharedByAllRootScreens) {
    show("loginScreen");
    show("unitScreen");
    back();
    show("settingScreen");
    manual->advance(500);
    back();
    EXPECT_EQ(Device::instance().exitCount(), 1);
}

TEST_F(BackKeyTest, FirstScreenWithoutPreviousIsARoot) {
    show("registerScreen");
    back();
    EXPECT_EQ(tips(), 1);
    EXPECT_EQ(ScreenManager::lastRequestedScreen(), "");
}

TEST_F(BackKeyTest, BookGridGoesToSettingsOnlyWithAChosenBook) {
    show("loginScreen");
    show("bookScreen", false);
    back();
    EXPECT_EQ(ScreenManager::lastRequestedScreen(), "");
    StateManager::bookId = 5;
    back();
    EXPECT_EQ(ScreenManager::lastRequestedScreen(), "settingScreen");
    EXPECT_EQ(AndroidBackKey::instance().pressCount(), 0);
}

TEST_F(BackKeyTest, QueueRuleWalksBackAndRecordingDropsLaterIds) {
    show("loginScreen");
    show("registerScreen");
    show("policyScreen", false);  // records nothing: the key acts as on the form before it
    StateManager::currentScreen = "registerScreen";
    back();
    EXPECT_EQ(ScreenManager::lastRequestedScreen(), "loginScreen");
    Vistor::screenPathManager->creatScreenQueue("loginScreen");
    EXPECT_EQ(Vistor::screenPathManager->queue(), QStringList{"loginScreen"});
}

TEST_F(BackKeyTest, QueuePressWithoutPredecessorChangesNothingAndClearsTheCounter) {
    show("loginScreen");
    back();                        // root press: counter 1
    show("profileScreen", false);  // current but not queued
    back();
    EXPECT_EQ(ScreenManager::lastRequestedScreen(), "");
    EXPECT_EQ(AndroidBackKey::instance().pressCount(), 0);
}

TEST_F(BackKeyTest, DestoryStopsTheHandlerAndStartBackResumesWithOneListener) {
    show("loginScreen");
    AndroidBackKey::instance().destory();
    back();
    EXPECT_EQ(tips(), 0);
    AndroidBackKey::instance().startBack(2000);
    AndroidBackKey::instance().startBack(2000);
    back();
    EXPECT_EQ(tips(), 1);
}

TEST(ControllerBaseTest, StudyAndScreenStateChangeOnlyWhatIsGiven) {
    StateManager::resetForLaunch();
    StateManager::bookId = 3;
    StateManager::bookName = "一年级上册";
    ControllerBase base;
    base.updateStudyState(-1, -1, {}, 12, "Unit 1");
    EXPECT_EQ(StateManager::bookId, 3);
    EXPECT_EQ(StateManager::bookName, "一年级上册");
    EXPECT_EQ(StateManager::unitId, 12);
    EXPECT_EQ(StateManager::unitName, "Unit 1");
    base.updateScreenState("unitScreen", "unitScreen");
    EXPECT_FALSE(StateManager::currentScreen.has_value());
    base.updateScreenState("", "unitScreen");
    EXPECT_EQ(StateManager::currentScreen, "unitScreen");
    EXPECT_FALSE(StateManager::previousScreen.has_value());
}
