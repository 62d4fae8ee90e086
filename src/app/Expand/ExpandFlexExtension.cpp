#include "Expand/ExpandFlexExtension.h"

#include "Expand/ExpandConfig.h"
#include "platform/native/PlatformServices.h"
#include "util/Util.h"

namespace app {

ExpandFlexExtension& ExpandFlexExtension::manager() {
    static ExpandFlexExtension bridge;
    return bridge;
}

ExpandFlexExtension::ExpandFlexExtension() {
    _hasContext = platform::PlatformServices::instance().isAvailable();
}

void ExpandFlexExtension::call(const QString& name, const QVariantList& arguments) {
    if (!_hasContext || !platform::PlatformServices::instance().isAvailable()) return;
    platform::PlatformServices::instance().call(name, arguments);
}

void ExpandFlexExtension::init(const QString& key, const QString& channel, bool debug) {
    call("startAnaly", {key, channel, debug});
}
void ExpandFlexExtension::onResume() { call("onResume"); }
void ExpandFlexExtension::onPause() { call("onPause"); }
void ExpandFlexExtension::onEvent(const QString& eventId, const QVariant& label, const QVariant& map) {
    call("onEvent", {eventId, label, map});
}
void ExpandFlexExtension::Tip(const QString& message, double duration) { call("Tip", {message, duration}); }
void ExpandFlexExtension::AutoUpdate(const QString& key, const QString& channel, bool force) {
    call("autoUpdate", {key, channel, force});
}
void ExpandFlexExtension::ForceUpdate(const QString& key, const QString& channel, bool force) {
    call("forceUpdate", {key, channel, force});
}
void ExpandFlexExtension::feedbackInit() { call("FeedbackInit"); }
void ExpandFlexExtension::feedbackOpen(const QString& key) { call("FeedbackOpen", {key}); }

void ExpandFlexExtension::onStatus(const QString& code) {
    debug(code);
    if ((code == ExpandEvent::ALERT_EVENT_CONFIRM || code == ExpandEvent::ALERT_EVENT_CANCEL) && _alert)
        _alert(ExpandEvent(code));
}

}  // namespace app
