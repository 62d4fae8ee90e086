#pragma once

#include "event/BusEvent.h"

namespace app {

class PopupEvent final : public BusEventOf<PopupEvent> {
public:
    using BusEventOf::BusEventOf;

    static inline const QString DOWNLOAD_UNZIP_COMPLETE = QStringLiteral("downloadUnzipComplete");
};

}  // namespace app
