#include "data/CourseLogData.h"

#include "data/private/StoreQuery.h"
#include "manager/DataManager.h"

namespace app {

std::optional<Row> CourseLogData::getCourseLog(int courseId) {
    return store::firstRow("SELECT * FROM course_log WHERE studentId = ? AND courseId = ?",
                           {store::pupil(), courseId});
}

std::int64_t CourseLogData::addCourseLog(const CourseLog& log) {
    return store::returnedId(DataManager::getUpsertSql(store::ownLog(log), "studentId, courseId"));
}

int CourseLogData::updateCourseLog(const CourseLog& log) {
    return store::changedRows(
        store::where(store::practised(DataManager::getUpdateSql(store::ownLog(log)), log),
                     "studentId = ? AND courseId = ?", {store::pupil(), log.courseId}));
}

std::optional<Rows> CourseLogData::getCourseLogList(int unitId) {
    return store::rows("SELECT * FROM course_log WHERE studentId = ? AND unitId = ?",
                       {store::pupil(), unitId});
}

std::optional<Rows> CourseLogData::getCourseLogListSync() {
    return store::unsentLogRows("course_log");
}

}  // namespace app
