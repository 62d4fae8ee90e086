#include "data/CourseData.h"

#include "data/CourseLogData.h"
#include "manager/StateManager.h"
#include "util/Util.h"

namespace app {

std::optional<QList<CourseData::Item>> CourseData::readItems(int unitId, const QString& relative) {
    return readItems(ContentSource::unit(unitId), relative);
}

std::optional<QList<CourseData::Item>> CourseData::readItems(const ContentSource& source, const QString& relative) {
    const std::optional<QByteArray> bytes = source.read(relative);
    if (!bytes) {
        debug("CourseData: cannot read " + relative + " of " + source.where());
        return std::nullopt;
    }
    QString error;
    std::optional<QList<Item>> items = parseContentItems(*bytes, &error);
    if (!items) {
        debug("CourseData: " + relative + " of " + source.where() + " is not well-formed XML: " + error);
        return std::nullopt;
    }
    return items;
}

std::optional<QList<CourseData::Course>> CourseData::readCourses(const ContentSource& source) {
    const std::optional<QList<Item>> items = readItems(source, QStringLiteral("map.xml"));
    if (!items) return std::nullopt;
    QList<Course> courses;
    for (const Item& item : *items) {
        // Tests share the file; they are the items that name a test file.
        if (!item.value("url").trimmed().isEmpty()) continue;
        Course course;
        course.id = item.value("id");
        course.file = item.value("file");
        course.name = item.value("name");
        course.page = item.value("page");
        course.cover = item.value("cover");
        courses.append(course);
    }
    return courses;
}

std::optional<QList<CourseData::Course>> CourseData::getCourseList(int, int, int unitId) const {
    std::optional<QList<Course>> courses = readCourses(ContentSource::unit(unitId));
    if (!courses) return std::nullopt;
    const Rows logs = CourseLogData().getCourseLogList(unitId).value_or(Rows());
    for (Course& course : *courses) {
        bool isNumber = false;
        const int id = course.id.trimmed().toInt(&isNumber);
        if (!isNumber) continue;
        for (const Row& log : logs) {
            if (StateManager::toInt(log.value("courseId")) != id) continue;
            course.progress = StateManager::toInt(log.value("progress"));
            course.listen = StateManager::toInt(log.value("listen"));
            course.record = StateManager::toInt(log.value("record"));
            course.score = StateManager::toInt(log.value("score"));
            break;
        }
    }
    return courses;
}

std::optional<CourseData::Course> CourseData::getCourse(int, int, int unitId, int courseId,
                                                        const std::optional<QList<QVariantMap>>&) const {
    const std::optional<QList<Course>> courses = readCourses(ContentSource::unit(unitId));
    if (!courses) return std::nullopt;
    for (const Course& course : *courses)
        if (course.id.trimmed() == QString::number(courseId)) return course;
    return std::nullopt;
}

}  // namespace app
