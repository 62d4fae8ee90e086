#include "ane/AneManager.h"

#include <utility>

#include "platform/native/Device.h"
#include "platform/time/Clock.h"

#include "Expand/Expand.h"
#include "ane/Network.h"
#include "ane/Speech.h"
#include "event/ServiceEvent.h"
#include "events/Messager.h"
#include "manager/ServiceManager.h"
#include "manager/StateManager.h"
#include "util/Util.h"

namespace app {

namespace {
// The version check's registration on the bus; a plain token, since the check has no object.
const int versionListener = 0;
// An answer that has not come by then will not: the check ends, and a later one can run.
constexpr std::int64_t kVersionTimeoutMs = 30000;

struct VersionCheck {
    ServiceManager::CallId call = 0;
    platform::Timer guard;
};
// Never released: a timer must not outlive the clock at exit.
VersionCheck& versionCheck() {
    static auto* check = new VersionCheck;
    return *check;
}

void endVersionCheck() {
    VersionCheck& check = versionCheck();
    check.guard.stop();
    ServiceManager::closeCall(std::exchange(check.call, 0));
    Messager::getInstance().removeEventListener(ServiceEvent::GET_VERSION_COMPLETE, &versionListener);
}

void onGetVersionComplete(const BusEvent& event) {
    versionCheck().call = 0;
    endVersionCheck();
    const QVariantMap answer = event.data.toMap();
    if (!ServiceManager::isSuccess(answer)) {
        debug(QStringLiteral("版本检查出错！"));
        return;
    }
    const QVariantMap results = answer.value("results").toMap();
    const QString forced = results.value("forced").toString();
    const QString needUpdate = results.value("need_update").toString();
    if (needUpdate != "Y") return;
    if (forced == "Y") {
        debug(QStringLiteral("强制更新"));
        Expand::forceUpdate();
    } else if (forced == "N" && !StateManager::isAutoUpdateShowed) {
        debug(QStringLiteral("自主更新"));
        StateManager::isAutoUpdateShowed = true;
        Expand::autoUpdate();
    }
}
}  // namespace

void AneManager::init() {
    Expand::Init();
    Speech::init();
}

void AneManager::checkUpdate() {
    if (!Network::isConnected()) return;
    const QString version = platform::Device::instance().descriptorVersion();
    auto& bus = Messager::getInstance();
    VersionCheck& check = versionCheck();
    if (bus.hasEventListener(ServiceEvent::GET_VERSION_COMPLETE)) {
        // A check still waiting for its answer; one whose call failed left nothing to wait for.
        if (ServiceManager::isOpen(check.call)) return;
        endVersionCheck();
    }
    bus.addEventListener(ServiceEvent::GET_VERSION_COMPLETE, &versionListener, onGetVersionComplete);
    check.call = ServiceManager::getVersion(QStringLiteral("android"), version);
    check.guard.start(kVersionTimeoutMs, [] {
        debug(QStringLiteral("version check: no answer"));
        endVersionCheck();
    });
}

}  // namespace app
