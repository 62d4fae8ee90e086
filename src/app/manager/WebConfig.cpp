#include "manager/WebConfig.h"

#include "manager/PopupManager.h"

namespace app {

namespace {
const QString kDefaultBase = QStringLiteral("http://127.0.0.1:8765/web/");

QString withSlash(const QString& base) {
    return base.isEmpty() || base.endsWith('/') ? base : base + '/';
}

QString& baseSetting() {
    static QString base = [] {
        const QString fromEnv = qEnvironmentVariable("ORVANE_WEB_BASE");
        return fromEnv.isEmpty() ? kDefaultBase : withSlash(fromEnv);
    }();
    return base;
}
}  // namespace

QString WebConfig::webBaseUrl() {
    return baseSetting();
}

void WebConfig::setWebBaseUrl(const QString& base) {
    baseSetting() = withSlash(base);
}

QString WebConfig::policyUrl() {
    return webBaseUrl() + QStringLiteral("policy.html");
}

QString WebConfig::joinClassUrl() {
    return webBaseUrl() + QStringLiteral("joinclass.html");
}

QString WebConfig::customerServicePhone() {
    return PopupManager::customerServicePhone;
}

}  // namespace app
