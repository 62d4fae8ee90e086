#pragma once

#include <cstdint>
#include <optional>

#include "manager/StatementResult.h"
#include "model/CourseLog.h"

namespace app {

// course_log: one row per course (key courseId).
class CourseLogData final {
public:
    std::optional<Row> getCourseLog(int courseId);
    // Inserts the row, or writes the set fields into the course's row when it has one already.
    std::int64_t addCourseLog(const CourseLog& log);
    int updateCourseLog(const CourseLog& log);
    std::optional<Rows> getCourseLogList(int unitId);
    std::optional<Rows> getCourseLogListSync();
};

}  // namespace app
