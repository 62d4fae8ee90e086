#pragma once

#include "event/BusEvent.h"

namespace app {

// Answers of the native alert dialog, dispatched on the bridge itself.
class ExpandEvent final : public BusEventOf<ExpandEvent> {
public:
    using BusEventOf::BusEventOf;

    static inline const QString ALERT_EVENT_CONFIRM = QStringLiteral("AlertEventConfirm");
    static inline const QString ALERT_EVENT_CANCEL = QStringLiteral("AlertEventCancel");
};

}  // namespace app
