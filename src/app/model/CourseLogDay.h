#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "model/RecordFields.h"

namespace app {

// A record of table course_log_day: practice of one course on one local day. -1 and an absent text mean "not
// set" to the statement builders.
struct CourseLogDay {
    int studentId = -1;  // the pupil whose practice it is; the data classes set it
    int curriculumId = -1;
    int bookId = -1;
    int unitId = -1;
    int courseId = -1;
    std::optional<QString> courseName;
    std::optional<QString> coursePage;
    int listen = -1;
    int record = -1;
    int score = -1;
    int remark = -1;
    std::int64_t createTime = -1;
    std::int64_t syncTime = -1;

    static const RecordFields<CourseLogDay>& fields();
};

}  // namespace app
