#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/anim/Tween.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/log/Log.h"
#include "platform/native/Device.h"
#include "platform/native/PlatformServices.h"
#include "platform/storage/Storage.h"
#include "platform/ui/ScreenNavigator.h"

#include "Expand/ExpandConfig.h"
#include "controller/AndroidBackKey.h"
#include "data/StudentData.h"
#include "manager/ScreenManager.h"
#include "manager/StateManager.h"
#include "manager/UiManager.h"
#include "support/AppHarness.h"
#include "view/element/Menu.h"

using namespace app;
using testing_support::AppHarness;

namespace {
// Collects log lines for the lifetime of the object.
struct LogCapture {
    LogCapture() {
        platform::setLogSink([this](const QString& line) { lines << line; });
    }
    ~LogCapture() { platform::setLogSink(nullptr); }
    QStringList matching(const QString& prefix) const {
        QStringList out;
        for (const QString& l : lines)
            if (l.startsWith(prefix)) out << l.mid(prefix.size());
        return out;
    }
    QStringList lines;
};
}  // namespace

TEST(StartupTest, RunsTheSetUpInOrderAndLayersTheStage) {
    LogCapture log;
    AppHarness app;
    EXPECT_EQ(log.matching("start-up: "),
              (QStringList{"DataManager", "TextureManager", "ScreenManager", "AneManager", "UiManager",
                           "PopupManager", "restoreStudent"}));
    QStringList calls;
    for (const auto& call : platform::PlatformServices::instance().calls()) calls << call.name;
    EXPECT_EQ(calls.mid(0, 4), (QStringList{"startAnaly", "onResume", "onPause", "onEvent"}));

    // Bottom to top: the start-up root, the navigator, the tab bar, the debug line, the popup layers.
    auto& stage = app.stage();
    ASSERT_GE(stage.numChildren(), 4);
    EXPECT_EQ(stage.childAt(1)->name(), "screenNavigator");
    EXPECT_NE(dynamic_cast<Menu*>(stage.childAt(2)), nullptr);
    EXPECT_EQ(stage.childAt(3)->name(), "debugText");
    EXPECT_FALSE(stage.childAt(2)->visible());
}

TEST(StartupTest, FirstLaunchStoresThePlaceholderAndAsksForALogin) {
    AppHarness app;
    EXPECT_EQ(StateManager::studentId, -1);
    EXPECT_EQ(ScreenManager::lastRequestedScreen(), "loginScreen");
    auto row = StudentData().getStudent();
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->value("id").toInt(), 0);

    app.restart();  // the placeholder is found: id 0, still nobody logged in
    EXPECT_EQ(StateManager::studentId, 0);
    EXPECT_EQ(ScreenManager::lastRequestedScreen(), "loginScreen");
}

TEST(StartupTest, LaunchImageGoesAfterOneSecondWithTheVersionCheckAndBackKey) {
    AppHarness app;
    auto* overlay = app.stage().overlay();
    EXPECT_EQ(overlay->numChildren(), 1);
    const QImage before = app.screenshot();
    app.saveScreenshot("startup_launch_image");
    app.advance(999);
    EXPECT_EQ(overlay->numChildren(), 1);
    EXPECT_FALSE(AndroidBackKey::instance().isListening());
    app.advance(1);
    EXPECT_EQ(overlay->numChildren(), 0);
    EXPECT_TRUE(AndroidBackKey::instance().isListening());
    EXPECT_EQ(AndroidBackKey::instance().interval(), 2000);
    const QImage after = app.screenshot();
    app.saveScreenshot("startup_after_launch_image");
    EXPECT_NE(before, after);
}

TEST(StartupTest, DeviceNamingNeitherPlatformGetsTheStagesViewport) {
    EXPECT_EQ(Main::viewportFor("Windows", {720, 1280}, {1080, 1920}), QRect(0, 0, 720, 1280));
    EXPECT_EQ(Main::viewportFor("iOS", {720, 1280}, {1080, 1920}), QRect(0, 0, 1080, 1920));
    EXPECT_EQ(Main::viewportFor("Android Linux", {720, 1280}, {1080, 1920}), QRect(0, 0, 720, 1280));
}

TEST(StartupTest, ADesktopManufacturerDrawsTheDesignSpaceOverTheWholeStage) {
    AppHarness::Options options;
    options.manufacturer = QStringLiteral("Linux desktop");
    AppHarness app(options);
    app.advance(1000);
    EXPECT_EQ(app.stage().deviceSize(), QSize(720, 1280));
    EXPECT_EQ(app.screenshot().size(), QSize(720, 1280));
    EXPECT_EQ(app::UiManager::enabledWidth, 720);
}

TEST(StartupTest, DeactivationStopsTheEngineAndActivationRestartsItOnce) {
    AppHarness app;
    auto& device = platform::Device::instance();
    device.setActive(false);
    EXPECT_FALSE(app.stage().touchable());
    device.setActive(true);
    EXPECT_TRUE(app.stage().touchable());
    device.setActive(true);  // no deactivation before: nothing changes
    EXPECT_TRUE(app.stage().touchable());
}

// In the background the engine stands still: frame ticks, tweens, a screen's slide and animation
// timers hold where they are and go on from there; timers of remote calls run on.
TEST(StartupTest, DeactivationHoldsTheEngineWhereItIsAndActivationGoesOnFromThere) {
    AppHarness app;
    auto& device = platform::Device::instance();
    int frames = 0, spinSteps = 0, guards = 0;
    platform::Timer frameTicks, spinner, guard;
    frameTicks.startFrames([&](std::int64_t) { ++frames; });
    spinner.startAnimation(42, [&] { ++spinSteps; });
    guard.startInterval(1000, [&] { ++guards; });
    platform::DisplayObject fading;
    fading.setAlpha(0);
    platform::Tween fade(&fading, 0.5);
    fade.fadeTo(1).start();
    ScreenManager::gotoScreen("bookScreen");
    app.advance(100);
    const double alpha = fading.alpha();
    ASSERT_GT(alpha, 0);
    platform::DisplayObject* sliding = ScreenManager::navigator()->activeScreen();
    ASSERT_NE(sliding, nullptr);
    const double x = sliding->x();
    ASSERT_GT(x, 0);
    const int framesBefore = frames, spinBefore = spinSteps;

    device.setActive(false);
    app.advance(5000);
    EXPECT_EQ(frames, framesBefore);
    EXPECT_EQ(spinSteps, spinBefore);
    EXPECT_DOUBLE_EQ(fading.alpha(), alpha);
    EXPECT_DOUBLE_EQ(sliding->x(), x);
    EXPECT_EQ(guards, 5);

    device.setActive(true);
    app.advance(16);
    EXPECT_EQ(frames, framesBefore + 1);
    // The next tick moves the fade on by one frame, not by the time away.
    EXPECT_GT(fading.alpha(), alpha);
    EXPECT_LT(fading.alpha(), 1.0);
    EXPECT_LT(sliding->x(), x);
    EXPECT_GT(sliding->x(), 0);
    app.advance(1000);
    EXPECT_DOUBLE_EQ(fading.alpha(), 1.0);
    EXPECT_EQ(sliding->x(), 0);
    EXPECT_GT(spinSteps, spinBefore + 20);
}

TEST(StartupTest, TabBarFadesInAndOutOverHalfASecond) {
    AppHarness app;
    Menu* menu = UiManager::menu();
    ASSERT_NE(menu, nullptr);
    StateManager::currentScreen = "profileScreen";
    UiManager::showMenu();
    EXPECT_TRUE(menu->visible());
    EXPECT_EQ(menu->selectedIndex(), 1);
    app.advance(100);
    const double early = menu->alpha();
    EXPECT_GT(early, 0.5);  // a strong ease-out is mostly there after a fifth of the time
    EXPECT_LT(early, 1.0);
    app.advance(450);
    EXPECT_DOUBLE_EQ(menu->alpha(), 1.0);

    UiManager::hideMenu();
    app.advance(550);
    EXPECT_FALSE(menu->visible());
    UiManager::hideMenu();  // already hidden: nothing
    EXPECT_FALSE(menu->visible());
}

// A screen that wants the bar while it still fades out gets it back, not a bar that ends hidden.
TEST(StartupTest, ShowingTheTabBarDuringItsFadeOutTakesTheFadeBack) {
    AppHarness app;
    Menu* menu = UiManager::menu();
    ASSERT_NE(menu, nullptr);
    StateManager::currentScreen = "settingScreen";
    UiManager::showMenu();
    app.advance(600);
    UiManager::hideMenu();
    app.advance(200);
    UiManager::showMenu();
    app.advance(600);
    EXPECT_TRUE(menu->visible());
    EXPECT_DOUBLE_EQ(menu->alpha(), 1.0);
    EXPECT_EQ(menu->selectedIndex(), 1);
    UiManager::hideMenu();  // and it can be hidden again
    app.advance(600);
    EXPECT_FALSE(menu->visible());
}

TEST(StartupTest, EachEditionBootsWithItsOwnDatabaseAndAnalyticsKey) {
    struct Case {
        Edition edition;
        const char* database;
        bool senior;
    };
    const Case cases[] = {{Edition::Primary, "data_primary.db", false}, {Edition::Senior, "data.db", true}};
    const Edition built = UiManager::edition();
    for (const auto& c : cases) {
        UiManager::setEdition(c.edition);
        AppHarness app;
        EXPECT_EQ(UiManager::isOrvaneAPP(), c.senior);
        EXPECT_TRUE(QFileInfo::exists(app.root() + "/storage/" + c.database)) << c.database;
        const auto& calls = platform::PlatformServices::instance().calls();
        ASSERT_FALSE(calls.isEmpty());
        EXPECT_EQ(calls.first().arguments.value(0).toString(), ExpandConfig::AnalyticsId());
        EXPECT_EQ(UiManager::getCurrentAPPId(), 32);
    }
    UiManager::setEdition(built);
}

TEST(StartupTest, DoubleClickClearsTheDebugLine) {
    AppHarness app;
    UiManager::debugText()->setText("trace");
    app.tap({300, 300});
    app.advance(500);
    app.tap({300, 300});
    EXPECT_EQ(UiManager::debugText()->text(), "trace");  // too slow for a double click
    app.advance(100);
    app.tap({300, 300});
    EXPECT_EQ(UiManager::debugText()->text(), "");
}

TEST(DescriptorTest, VersionIsTheRootsOwnVersionNumber) {
    QTemporaryDir dir;
    const QString before = platform::Storage::installDir();
    struct Case {
        const char* xml;
        const char* version;
    };
    const Case cases[] = {
        {"<application xmlns=\"http://ns.adobe.com/air/application/16.0\"><id>x</id>"
         "<versionNumber>2.3.4</versionNumber></application>",
         "2.3.4"},
        {"<application xmlns=\"http://ns.adobe.com/air/application/16.0\">"
         "<versionNumber xmlns=\"urn:other\">9.9</versionNumber></application>",
         ""},
        {"<application><versionNumber> 1.0.0 </versionNumber></application>", "1.0.0"},
    };
    platform::Storage::setInstallDir(dir.path());
    for (const auto& c : cases) {
        platform::Storage::writeAll(dir.filePath("application.xml"), QByteArray(c.xml));
        EXPECT_EQ(platform::Device::instance().descriptorVersion(), QString(c.version)) << c.xml;
    }
    platform::Storage::setInstallDir(before);
    EXPECT_EQ(platform::Device::instance().descriptorVersion(), "1.0.0");
}
