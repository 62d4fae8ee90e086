#include "Expand/Expand.h"

#include "Expand/ExpandConfig.h"
#include "Expand/ExpandFlexExtension.h"
#include "util/Util.h"

namespace app {

void Expand::Init() {
    auto& bridge = ExpandFlexExtension::manager();
    bridge.init(ExpandConfig::AnalyticsId(), ExpandConfig::AnalyticsChannelIdAnroid, true);
    bridge.onResume();
    bridge.onPause();
    bridge.onEvent(ExpandConfig::Analytics_Start, ExpandConfig::Analytics_Start_Start);
}

void Expand::Tip(const QString& message, double duration) { ExpandFlexExtension::manager().Tip(message, duration); }

void Expand::autoUpdate(const QString& key, const QString& channel, bool force) {
    debug("autoUpdate");
    ExpandFlexExtension::manager().AutoUpdate(key, channel, force);
}

void Expand::forceUpdate(const QString& key, const QString& channel, bool force) {
    debug("forceUpdate");
    ExpandFlexExtension::manager().ForceUpdate(key, channel, force);
}

void Expand::feedbackInit() { ExpandFlexExtension::manager().feedbackInit(); }

void Expand::feedbackOpen() { ExpandFlexExtension::manager().feedbackOpen(ExpandConfig::AnalyticsId()); }

}  // namespace app
