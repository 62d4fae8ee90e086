#pragma once

#include <QString>

namespace app {

// A region of the area table, or a school from the server (then id, provinceId, cityId, countyId and
// name are filled). Never written to the database.
struct CityArea {
    int id = 0;
    QString name = "";
    QString code = "";
    int parentId = 0;
    bool status = false;
    int level = 0;
    int displayOrder = 0;
    int provinceId = 0;
    int cityId = 0;
    int countyId = 0;
};

}  // namespace app
