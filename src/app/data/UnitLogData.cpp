#include "data/UnitLogData.h"

#include "data/private/StoreQuery.h"
#include "manager/DataManager.h"

namespace app {

std::optional<Row> UnitLogData::getUnitLog(int unitId) {
    return store::firstRow("SELECT * FROM unit_log WHERE unitId = ?", {unitId});
}

std::optional<Rows> UnitLogData::getUnitLogList(int bookId) {
    return store::rows("SELECT * FROM unit_log WHERE bookId = ?", {bookId});
}

std::int64_t UnitLogData::addUnitLog(const UnitLog& log) {
    return store::returnedId(DataManager::getUpsertSql(log, "unitId"));
}

int UnitLogData::updateUnitLog(const UnitLog& log) {
    return store::changedRows(
        store::where(store::practised(DataManager::getUpdateSql(log), log), "unitId = ?", {log.unitId}));
}

std::optional<Rows> UnitLogData::getUnitLogListSync() {
    return store::rows(store::unsentRows("unit_log"));
}

}  // namespace app
