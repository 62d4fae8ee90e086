#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "model/RecordFields.h"

namespace app {

// A record of table student: the one pupil row of the device; id 0 is the placeholder student. -1 and an
// absent text mean "not set" to the statement builders.
struct Student {
    int id = -1;
    std::optional<QString> openId;
    int classId = -1;
    std::optional<QString> className;
    std::optional<QString> username;
    std::optional<QString> realname;
    std::optional<QString> avatar;
    int curriculumId = -1;
    int bookId = -1;
    int unitId = -1;
    int courseId = -1;
    int sentenceId = -1;
    int goldCount = -1;
    int goldWeek = -1;
    int likeCount = -1;
    int likeWeek = -1;
    std::int64_t createTime = -1;
    std::int64_t syncTime = -1;
    int schoolId = -1;
    std::optional<QString> school;

    static const RecordFields<Student>& fields();
};

}  // namespace app
