#include "model/Student.h"

namespace app {

const RecordFields<Student>& Student::fields() {
    static const RecordFields<Student> table{"student",
                                             {
                                                 {"id", &Student::id, nullptr},
                                                 {"openId", nullptr, &Student::openId},
                                                 {"classId", &Student::classId, nullptr},
                                                 {"className", nullptr, &Student::className},
                                                 {"username", nullptr, &Student::username},
                                                 {"realname", nullptr, &Student::realname},
                                                 {"avatar", nullptr, &Student::avatar},
                                                 {"curriculumId", &Student::curriculumId, nullptr},
                                                 {"bookId", &Student::bookId, nullptr},
                                                 {"unitId", &Student::unitId, nullptr},
                                                 {"courseId", &Student::courseId, nullptr},
                                                 {"sentenceId", &Student::sentenceId, nullptr},
                                                 {"goldCount", &Student::goldCount, nullptr},
                                                 {"goldWeek", &Student::goldWeek, nullptr},
                                                 {"likeCount", &Student::likeCount, nullptr},
                                                 {"likeWeek", &Student::likeWeek, nullptr},
                                                 {"createTime", nullptr, nullptr, &Student::createTime},
                                                 {"syncTime", nullptr, nullptr, &Student::syncTime},
                                                 {"schoolId", &Student::schoolId, nullptr},
                                                 {"school", nullptr, &Student::school},
                                             }};
    return table;
}

}  // namespace app
