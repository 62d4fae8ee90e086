#include <gtest/gtest.h>

#include "platform/native/PlatformServices.h"

#include "ServiceFixture.h"
#include "ane/AneManager.h"

using namespace app;

// The packaged descriptor says 1.0.0; the gateway is told which versions are current.
class VersionCheckTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        platform::PlatformServices::instance().clearCalls();
    }

    void serverVersions(const QString& latest, const QString& minimum) {
        ASSERT_TRUE(_gateway->admin("POST", "/admin/version", {{"latest", latest}, {"minimum", minimum}})
                        .value("ok")
                        .toBool());
    }

    // The update prompts the platform services were asked for, in order.
    QStringList prompts() const {
        QStringList names;
        for (const auto& call : platform::PlatformServices::instance().calls())
            if (call.name == "forceUpdate" || call.name == "autoUpdate") names << call.name;
        return names;
    }

    void check() {
        AneManager::checkUpdate();
        ASSERT_TRUE(settle());
    }
};

TEST_F(VersionCheckTest, AForcedUpdateIsOfferedOnEveryAnswer) {
    serverVersions("2.0.0", "1.5.0");
    check();
    check();
    EXPECT_EQ(prompts(), (QStringList{"forceUpdate", "forceUpdate"}));
    EXPECT_TRUE(logged("强制更新"));
    EXPECT_EQ(lastCall().value("argument").toObject().value("type").toString(), "android");
    EXPECT_EQ(lastCall().value("argument").toObject().value("version_id").toString(), "1.0.0");
}

TEST_F(VersionCheckTest, AnOptionalUpdateIsOfferedOncePerRun) {
    serverVersions("2.0.0", "0");
    check();
    check();
    EXPECT_EQ(prompts(), QStringList{"autoUpdate"});
    EXPECT_TRUE(StateManager::isAutoUpdateShowed);
    EXPECT_TRUE(logged("自主更新"));
    EXPECT_EQ(_gateway->calls().size(), 2);
}

TEST_F(VersionCheckTest, NoUpdateNeededOffersNothingWhateverForcedSays) {
    serverVersions("1.0.0", "2.0.0");  // need_update "N", forced "Y"
    check();
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_FALSE(Messager::getInstance().hasEventListener(ServiceEvent::GET_VERSION_COMPLETE));
}

TEST_F(VersionCheckTest, AnErrorIsOnlyLogged) {
    ASSERT_TRUE(
        _gateway->scriptFault({{"operation", "Orvane.get_version"}, {"kind", "err_no"}, {"err_no", 2}}));
    serverVersions("2.0.0", "1.5.0");
    check();
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_TRUE(logged("版本检查出错！"));
    EXPECT_TRUE(popups().isEmpty());
}

TEST_F(VersionCheckTest, OfflineSkipsTheCheckSilently) {
    platform::NetworkState::setForcedOffline(true);
    AneManager::checkUpdate();
    EXPECT_EQ(ServiceManager::openCallCount(), 0);
    EXPECT_FALSE(Messager::getInstance().hasEventListener(ServiceEvent::GET_VERSION_COMPLETE));
    EXPECT_TRUE(popups().isEmpty());
    EXPECT_TRUE(_gateway->calls().isEmpty());
}

// A check that ended by a fault or without an answer leaves nothing behind: the next one runs.
TEST_F(VersionCheckTest, ACheckThatEndedByAFaultOrATimeOutCanRunAgain) {
    serverVersions("2.0.0", "1.5.0");
    ASSERT_TRUE(_gateway->scriptFault({{"operation", "Orvane.get_version"}, {"kind", "fault"}, {"count", 1}}));
    check();
    EXPECT_TRUE(prompts().isEmpty());
    check();
    EXPECT_EQ(prompts(), QStringList{"forceUpdate"});
    EXPECT_FALSE(Messager::getInstance().hasEventListener(ServiceEvent::GET_VERSION_COMPLETE));

    ASSERT_TRUE(_gateway->scriptFault({{"operation", "Orvane.get_version"}, {"kind", "no_answer"}}));
    AneManager::checkUpdate();
    AneManager::checkUpdate();  // still waiting: nothing more is sent
    EXPECT_EQ(ServiceManager::openCallCount(), 1);
    _clock->advance(30000);
    EXPECT_EQ(ServiceManager::openCallCount(), 0);
    EXPECT_FALSE(Messager::getInstance().hasEventListener(ServiceEvent::GET_VERSION_COMPLETE));
    AneManager::checkUpdate();
    EXPECT_EQ(ServiceManager::openCallCount(), 1);
}
