#include "manager/WebConfig.h"

#include "manager/PopupManager.h"

namespace app {

namespace {

QString withSlash(const QString& base) {
    return base.isEmpty() || base.endsWith('/') ? base : base + '/';
}

QString& baseSetting() {
    static QString base = [] {
        return withSlash(qEnvironmentVariable("ORVANE_WEB_BASE"));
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
    return webBaseUrl().isEmpty() ? QString() : webBaseUrl() + QStringLiteral("policy.html");
}

QString WebConfig::joinClassUrl() {
    return webBaseUrl().isEmpty() ? QString() : webBaseUrl() + QStringLiteral("joinclass.html");
}

QString WebConfig::customerServicePhone() {
    return PopupManager::customerServicePhone;
}

}  // namespace app
