#include "data/SchoolData.h"

#include "data/private/StoreQuery.h"
#include "manager/SchoolManager.h"
#include "manager/StateManager.h"

namespace app {

QList<CityArea> SchoolData::getCityAreaList(int parentId) {
    QList<CityArea> list;
    const std::optional<Rows> found = store::rows(
        "SELECT id, name, code, parentId, status, level, displayOrder FROM area WHERE parentId = ? AND "
        "status = 1",
        {parentId});
    if (!found) return list;
    for (const Row& row : *found) {
        CityArea area;
        area.id = StateManager::toInt(row.value("id"));
        area.name = row.value("name").toString();
        area.code = row.value("code").toString();
        area.parentId = StateManager::toInt(row.value("parentId"));
        area.status = StateManager::toInt(row.value("status")) == 1;
        area.level = StateManager::toInt(row.value("level"));
        area.displayOrder = StateManager::toInt(row.value("displayOrder"));
        list.append(area);
    }
    return list;
}

QString SchoolData::getProvinceNameById(int id) {
    if (SchoolManager::_provinceList.isEmpty()) SchoolManager::_provinceList = getCityAreaList(1);
    for (const CityArea& province : SchoolManager::_provinceList) {
        if (province.id == id) return province.name;
    }
    return "";
}

QString SchoolData::getCityNameById(int id) {
    const std::optional<Row> row = store::firstRow("SELECT name FROM area WHERE id = ? AND status = 1", {id});
    return row ? row->value("name").toString() : QString("");
}

}  // namespace app
