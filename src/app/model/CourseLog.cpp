#include "model/CourseLog.h"

namespace app {

const RecordFields<CourseLog>& CourseLog::fields() {
    static const RecordFields<CourseLog> table{"course_log",
                                               {
                                                   {"studentId", &CourseLog::studentId, nullptr},
                                                   {"curriculumId", &CourseLog::curriculumId, nullptr},
                                                   {"bookId", &CourseLog::bookId, nullptr},
                                                   {"unitId", &CourseLog::unitId, nullptr},
                                                   {"courseId", &CourseLog::courseId, nullptr},
                                                   {"progress", &CourseLog::progress, nullptr},
                                                   {"listen", &CourseLog::listen, nullptr},
                                                   {"record", &CourseLog::record, nullptr},
                                                   {"score", &CourseLog::score, nullptr},
                                                   {"bestScore", &CourseLog::bestScore, nullptr},
                                                   {"createTime", nullptr, nullptr, &CourseLog::createTime},
                                                   {"syncTime", nullptr, nullptr, &CourseLog::syncTime},
                                               }};
    return table;
}

}  // namespace app
