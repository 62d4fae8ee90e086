#pragma once

#include <QList>
#include <QString>

#include "model/school/CityArea.h"

namespace app {

// The seeded region tree (table area); only active regions are ever listed.
class SchoolData final {
public:
    // The active children of a region, in the order the table returns them; 1 is the root.
    QList<CityArea> getCityAreaList(int parentId = 1);
    QString getProvinceNameById(int id);
    QString getCityNameById(int id);
};

}  // namespace app
