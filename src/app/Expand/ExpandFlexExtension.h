#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <map>

#include "Expand/ExpandEvent.h"

namespace app {

// The bridge to the platform-services extension. Each operation passes its arguments unchanged and
// does nothing without an extension context.
class ExpandFlexExtension final {
public:
    static ExpandFlexExtension& manager();

    void init(const QString& key = {}, const QString& channel = {}, bool debug = false);
    void onResume();
    void onPause();
    void onEvent(const QString& eventId, const QVariant& label = {}, const QVariant& map = {});
    void Tip(const QString& message, double duration = 3);
    void AutoUpdate(const QString& key = {}, const QString& channel = {}, bool force = false);
    void ForceUpdate(const QString& key = {}, const QString& channel = {}, bool force = false);
    void feedbackInit();
    void feedbackOpen(const QString& key = {});

    bool hasContext() const { return _hasContext; }
    // A status notice of the native side.
    void onStatus(const QString& code);
    void setAlertListener(std::function<void(const ExpandEvent&)> listener) { _alert = std::move(listener); }

    ExpandFlexExtension(const ExpandFlexExtension&) = delete;
    ExpandFlexExtension& operator=(const ExpandFlexExtension&) = delete;

private:
    ExpandFlexExtension();
    void call(const QString& name, const QVariantList& arguments = {});

    bool _hasContext = false;
    std::function<void(const ExpandEvent&)> _alert;
};

}  // namespace app
