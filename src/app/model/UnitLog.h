#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "model/RecordFields.h"

namespace app {

// A record of table unit_log: practice of one unit. -1 and an absent text mean "not set" to the statement
// builders.
struct UnitLog {
    int studentId = -1;  // the pupil whose practice it is; the data classes set it
    int curriculumId = -1;
    int bookId = -1;
    int unitId = -1;
    int progress = -1;
    int score = -1;
    std::int64_t createTime = -1;
    std::int64_t syncTime = -1;

    static const RecordFields<UnitLog>& fields();
};

}  // namespace app
