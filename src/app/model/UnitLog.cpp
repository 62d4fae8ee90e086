#include "model/UnitLog.h"

namespace app {

const RecordFields<UnitLog>& UnitLog::fields() {
    static const RecordFields<UnitLog> table{"unit_log",
                                             {
                                                 {"studentId", &UnitLog::studentId, nullptr},
                                                 {"curriculumId", &UnitLog::curriculumId, nullptr},
                                                 {"bookId", &UnitLog::bookId, nullptr},
                                                 {"unitId", &UnitLog::unitId, nullptr},
                                                 {"progress", &UnitLog::progress, nullptr},
                                                 {"score", &UnitLog::score, nullptr},
                                                 {"createTime", nullptr, nullptr, &UnitLog::createTime},
                                                 {"syncTime", nullptr, nullptr, &UnitLog::syncTime},
                                             }};
    return table;
}

}  // namespace app
