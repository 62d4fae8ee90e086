#pragma once

#include <QList>

#include "model/school/CityArea.h"

namespace app {

// The region and school lists that the school picker and the school queries share.
class SchoolManager final {
public:
    SchoolManager() = delete;

    static inline QList<CityArea> _provinceList;
    static inline QList<CityArea> _cityList;
    static inline QList<CityArea> _districtList;
    static inline QList<CityArea> _schoolList;

    static void init() {}
};

}  // namespace app
