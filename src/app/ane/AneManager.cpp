#include "ane/AneManager.h"

#include "platform/native/Device.h"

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

void onGetVersionComplete(const BusEvent& event) {
    Messager::getInstance().removeEventListener(ServiceEvent::GET_VERSION_COMPLETE, &versionListener);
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
    if (bus.hasEventListener(ServiceEvent::GET_VERSION_COMPLETE)) return;
    bus.addEventListener(ServiceEvent::GET_VERSION_COMPLETE, &versionListener, onGetVersionComplete);
    ServiceManager::getVersion(QStringLiteral("android"), version);
}

}  // namespace app
