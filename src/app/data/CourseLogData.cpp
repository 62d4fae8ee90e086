#include "data/CourseLogData.h"

#include "data/private/StoreQuery.h"
#include "manager/DataManager.h"

namespace app {

std::optional<Row> CourseLogData::getCourseLog(int courseId) {
    return store::firstRow("SELECT * FROM course_log WHERE courseId = ?", {courseId});
}

std::int64_t CourseLogData::addCourseLog(const CourseLog& log) {
    return store::returnedId(DataManager::getUpsertSql(log, "courseId"));
}

int CourseLogData::updateCourseLog(const CourseLog& log) {
    return store::changedRows(store::where(store::practised(DataManager::getUpdateSql(log), log), "courseId = ?", {log.courseId}));
}

std::optional<Rows> CourseLogData::getCourseLogList(int unitId) {
    return store::rows("SELECT * FROM course_log WHERE unitId = ?", {unitId});
}

std::optional<Rows> CourseLogData::getCourseLogListSync() {
    return store::rows(store::unsentRows("course_log"));
}

}  // namespace app
