#include "data/UnitLogData.h"

#include "data/private/StoreQuery.h"
#include "manager/DataManager.h"

namespace app {

std::optional<Row> UnitLogData::getUnitLog(int unitId) {
    return store::firstRow("SELECT * FROM unit_log WHERE studentId = ? AND unitId = ?",
                           {store::pupil(), unitId});
}

std::optional<Rows> UnitLogData::getUnitLogList(int bookId) {
    return store::rows("SELECT * FROM unit_log WHERE studentId = ? AND bookId = ?", {store::pupil(), bookId});
}

std::int64_t UnitLogData::addUnitLog(const UnitLog& log) {
    return store::returnedId(DataManager::getUpsertSql(store::ownLog(log), "studentId, unitId"));
}

int UnitLogData::updateUnitLog(const UnitLog& log) {
    return store::changedRows(
        store::where(store::practised(DataManager::getUpdateSql(store::ownLog(log)), log),
                     "studentId = ? AND unitId = ?", {store::pupil(), log.unitId}));
}

std::optional<Rows> UnitLogData::getUnitLogListSync() {
    return store::unsentLogRows("unit_log");
}

}  // namespace app
