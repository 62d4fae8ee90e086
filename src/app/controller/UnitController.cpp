#include "controller/UnitController.h"

#include "platform/storage/Storage.h"

#include "data/UnitData.h"
#include "manager/DataManager.h"
#include "manager/StateManager.h"
#include "view/element/UnitItem.h"

namespace app {

void UnitController::updateItemData(UnitItem* item) {
    if (!item) return;
    if (std::optional<Row> unit = UnitData().getUnit(item->unitId())) item->data = *unit;
}

std::int64_t UnitController::freeSpace() {
    if (freeSpaceProbe) return freeSpaceProbe();
    return platform::Storage::freeSpace(DataManager::storeDir());
}

}  // namespace app
