#pragma once

#include <QString>

namespace app {

// One test of a unit, from a test item of the unit's "map.xml".
class Test final {
public:
    int testId = -1;
    QString testName;
    QString url;  // the test file, relative to the folder of unitId
    int unitId = -1;
};

}  // namespace app
