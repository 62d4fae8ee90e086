#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "data/ContentItems.h"
#include "data/ContentSource.h"

namespace app {

// The courses of a unit: the items of its "map.xml" that name no test file, with the practice of
// each from course_log. The unit folder comes from the unit id and the current study position.
class CourseData final {
public:
    struct Course {
        QString id;
        QString file;
        QString name;
        QString page;
        QString cover;  // relative to the unit folder
        int progress = 0;
        int listen = 0;
        int record = 0;
        int score = 0;
    };

    // Nothing (logged) when "map.xml" is missing, refused or not well-formed XML.
    std::optional<QList<Course>> getCourseList(int curriculumId, int bookId, int unitId) const;
    // The course's attributes, its practice left at 0; nothing when the file or the course is missing.
    std::optional<Course> getCourse(int curriculumId, int bookId, int unitId, int courseId,
                                    const std::optional<QList<QVariantMap>>& unitList = {}) const;

    using Item = ContentItem;
    // The attributes of the root's "item" children of a content file, in document order; an attribute
    // an item lacks reads as the empty text. Nothing (logged) when the file is missing, lies outside
    // the unit folder or is not well-formed XML.
    static std::optional<QList<Item>> readItems(int unitId, const QString& relative);
    static std::optional<QList<Item>> readItems(const ContentSource& source, const QString& relative);

    // The courses of a unit's "map.xml", their practice left at 0.
    static std::optional<QList<Course>> readCourses(const ContentSource& source);
};

}  // namespace app
