#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "data/CourseLogData.h"
#include "data/CourseLogDayData.h"

using namespace app;

namespace {
constexpr std::int64_t kMidnight = 1767283200;  // 2026-01-02 00:00:00 at UTC+8
constexpr std::int64_t kDay = 86400;

void practise(int unitId, int courseId, std::int64_t createTime, int bookId = 86) {
    CourseLogDay log;
    log.curriculumId = 12;
    log.bookId = bookId;
    log.unitId = unitId;
    log.courseId = courseId;
    log.courseName = QString("Lesson %1").arg(courseId);
    log.coursePage = "P18";
    log.listen = 2;
    log.record = 1;
    log.score = 70;
    log.createTime = createTime;
    CourseLogDayData().addCourseLogDay(log);
}
}  // namespace

class HistoryTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        _clock->setWallTimeMs((kMidnight + 3 * kDay) * 1000);
        // Three local days of book 86: the last second of one day and the first of the next are apart.
        practise(38, 1, kMidnight + kDay - 1);
        practise(38, 2, kMidnight + kDay);
        practise(39, 9, kMidnight + kDay + 600);
        practise(38, 1, kMidnight + 2 * kDay + 100);
        practise(40, 20, kMidnight + kDay, 85);
    }
};

TEST_F(HistoryTest, DaysOfABookNewestFirst) {
    const std::optional<Rows> days = CourseLogDayData().getCourseLogDayDate(86);
    ASSERT_TRUE(days.has_value());
    ASSERT_EQ(days->size(), 3);
    EXPECT_EQ(days->at(0).value("createTime").toLongLong(), kMidnight + 2 * kDay + 100);
    EXPECT_GE(days->at(1).value("createTime").toLongLong(), kMidnight + kDay);
    EXPECT_EQ(days->at(2).value("createTime").toLongLong(), kMidnight + kDay - 1);
    for (const Row& day : *days) EXPECT_EQ(day.value("bookId").toInt(), 86);
    EXPECT_FALSE(CourseLogDayData().getCourseLogDayDate(81).has_value());
}

TEST_F(HistoryTest, UnitsOfADayWithTheirNames) {
    std::optional<Rows> units = CourseLogDayData().getCourseLogDayUnit(kMidnight + kDay + 5000, 86);
    ASSERT_TRUE(units.has_value());
    ASSERT_EQ(units->size(), 2);
    QMap<int, QString> names;
    for (const Row& unit : *units) {
        names[unit.value("unitId").toInt()] = unit.value("name").toString();
        EXPECT_EQ(unit.value("curriculumId").toInt(), 12);
        EXPECT_EQ(unit.value("bookId").toInt(), 86);
        EXPECT_TRUE(unit.value("createTime").isValid());
    }
    EXPECT_EQ(names.value(38), "Unit 3");
    EXPECT_EQ(names.value(39), "Unit 4");

    practise(999, 30, kMidnight + 100);  // a unit the catalogue does not know
    units = CourseLogDayData().getCourseLogDayUnit(kMidnight + 50, 86);
    ASSERT_TRUE(units.has_value());
    ASSERT_EQ(units->size(), 2);
    for (const Row& unit : *units)
        EXPECT_EQ(unit.value("name").isValid(), unit.value("unitId").toInt() != 999)
            << unit.value("unitId").toInt();
    EXPECT_FALSE(CourseLogDayData().getCourseLogDayUnit(kMidnight + 10 * kDay, 86).has_value());
}

TEST_F(HistoryTest, CoursesOfAUnitOnADay) {
    CourseLog course;
    course.unitId = 38;
    course.courseId = 2;
    CourseLogData().addCourseLog(course);

    const std::optional<Rows> courses = CourseLogDayData().getCourseLogDayCourse(kMidnight + kDay, 86, 38);
    ASSERT_TRUE(courses.has_value());
    ASSERT_EQ(courses->size(), 1);
    const Row& row = courses->first();
    EXPECT_EQ(row.value("courseId").toInt(), 2);
    EXPECT_EQ(row.value("courseName").toString(), "Lesson 2");
    EXPECT_EQ(row.value("coursePage").toString(), "P18");
    for (const char* column :
         {"curriculumId", "bookId", "unitId", "listen", "record", "score", "remark", "createTime"})
        EXPECT_TRUE(row.contains(column)) << column;
    EXPECT_FALSE(row.contains("progress"));  // nothing of course_log is taken
    EXPECT_FALSE(CourseLogDayData().getCourseLogDayCourse(kMidnight + kDay, 86, 40).has_value());
}
