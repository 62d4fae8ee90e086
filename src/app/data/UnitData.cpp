#include "data/UnitData.h"

#include "data/private/StoreQuery.h"
#include "manager/DataManager.h"

namespace app {

std::optional<Row> UnitData::getUnit(int unitId) {
    return store::firstRow("SELECT * FROM unit WHERE id = ?", {unitId});
}

std::optional<Rows> UnitData::getUnitList(int bookId) {
    return store::rows(
        "SELECT u.id AS id, u.bookId AS bookId, u.name AS name, u.page AS page, u.isEmbed AS isEmbed, "
        "l.unitId AS unitId, l.progress AS progress, l.score AS score, l.createTime AS createTime "
        "FROM unit u LEFT JOIN unit_log l ON l.studentId = ? AND l.unitId = u.id WHERE u.bookId = ? "
        "ORDER BY u.id",
        {store::pupil(), bookId});
}

std::int64_t UnitData::addUnit(const Unit& unit) {
    return store::insertedId(DataManager::getInsertSql(unit));
}

int UnitData::updateUnit(const Unit& unit) {
    return store::changedRows(store::where(DataManager::getUpdateSql(unit), "id = ?", {unit.id}));
}

std::optional<Rows> UnitData::getUnitListSync() {
    return store::rows(store::unsentRows("unit"));
}

}  // namespace app
