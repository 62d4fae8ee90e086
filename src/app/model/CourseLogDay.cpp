#include "model/CourseLogDay.h"

namespace app {

const RecordFields<CourseLogDay>& CourseLogDay::fields() {
    static const RecordFields<CourseLogDay> table{
        "course_log_day",
        {
            {"studentId", &CourseLogDay::studentId, nullptr},
            {"curriculumId", &CourseLogDay::curriculumId, nullptr},
            {"bookId", &CourseLogDay::bookId, nullptr},
            {"unitId", &CourseLogDay::unitId, nullptr},
            {"courseId", &CourseLogDay::courseId, nullptr},
            {"courseName", nullptr, &CourseLogDay::courseName},
            {"coursePage", nullptr, &CourseLogDay::coursePage},
            {"listen", &CourseLogDay::listen, nullptr},
            {"record", &CourseLogDay::record, nullptr},
            {"score", &CourseLogDay::score, nullptr},
            {"remark", &CourseLogDay::remark, nullptr},
            {"createTime", nullptr, nullptr, &CourseLogDay::createTime},
            {"syncTime", nullptr, nullptr, &CourseLogDay::syncTime},
        }};
    return table;
}

}  // namespace app
