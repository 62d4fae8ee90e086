#pragma once

#include <cstdint>
#include <functional>

#include "controller/ControllerBase.h"

namespace app {

class UnitItem;

// The unit list's controller.
class UnitController final : public ControllerBase {
public:
    // Gives the row its unit's record from the unit table.
    void updateItemData(UnitItem* item);
    void dispose() override { ControllerBase::dispose(); }

    // A download is offered only with this much room in the storage folder.
    static constexpr std::int64_t kDownloadSpace = 31457280;
    // The free bytes of the storage folder; a test can put a probe in place.
    static std::int64_t freeSpace();
    static inline std::function<std::int64_t()> freeSpaceProbe;
};

}  // namespace app
