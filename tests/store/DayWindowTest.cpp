#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "data/CourseLogDayData.h"

using namespace app;

namespace {
constexpr std::int64_t kMidnight = 1767283200;  // 2026-01-02 00:00:00 at UTC+8
constexpr std::int64_t kDay = 86400;

CourseLogDay dayRow(int courseId, std::int64_t createTime, int listen) {
    CourseLogDay log;
    log.curriculumId = 12;
    log.bookId = 86;
    log.unitId = 38;
    log.courseId = courseId;
    log.courseName = "Lesson 1";
    log.listen = listen;
    log.createTime = createTime;
    return log;
}

Rows allRows() {
    return DataManager::execute("SELECT * FROM course_log_day ORDER BY createTime").data.value_or(Rows{});
}
}  // namespace

class DayWindowTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        _clock->setWallTimeMs(kMidnight * 1000);
    }
};

TEST_F(DayWindowTest, WindowRunsFromLocalMidnightTo235959) {
    struct Case {
        int offset;
        std::int64_t time, start, end;
    } cases[] = {
        {8 * 3600, kMidnight, kMidnight, kMidnight + kDay - 1},
        {8 * 3600, kMidnight + kDay - 1, kMidnight, kMidnight + kDay - 1},
        {8 * 3600, kMidnight - 1, kMidnight - kDay, kMidnight - 1},
        {-5 * 3600, kMidnight, kMidnight - kDay + 13 * 3600, kMidnight + 13 * 3600 - 1},
        {0, 0, 0, kDay - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        _clock->setLocalOffsetSeconds(c.offset);
        const auto [start, end] = CourseLogDayData::dayWindow(c.time);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
}

TEST_F(DayWindowTest, TodaysRowHoldsUntil235959AndANewDayStartsANewRow) {
    CourseLogDayData data;
    data.addCourseLogDay(dayRow(5, getTimestamp(), 1));

    _clock->advance((kDay - 1) * 1000);  // 23:59:59 of the same day
    ASSERT_TRUE(data.getCourseLogDay(86, 5).has_value());
    EXPECT_FALSE(data.getCourseLogDay(85, 5).has_value());
    data.updateCourseLogDay(dayRow(5, getTimestamp(), 2));
    EXPECT_EQ(data.getCourseLogDay(86, 5)->value("listen").toInt(), 2);

    _clock->advance(1000);  // 00:00:00 of the next day
    EXPECT_FALSE(data.getCourseLogDay(86, 5).has_value());
    data.updateCourseLogDay(dayRow(5, getTimestamp(), 9));  // no row today: nothing changes
    ASSERT_EQ(allRows().size(), 1);
    EXPECT_EQ(allRows().first().value("listen").toInt(), 2);

    data.addCourseLogDay(dayRow(5, getTimestamp(), 1));
    EXPECT_EQ(allRows().size(), 2);
    EXPECT_EQ(data.getCourseLogDay(86, 5)->value("listen").toInt(), 1);
}

TEST_F(DayWindowTest, StampAndRemarkFindTheRowOfTheRecordsDay) {
    CourseLogDayData data;
    const std::int64_t yesterday = kMidnight + 3600;
    data.addCourseLogDay(dayRow(5, yesterday, 1));
    _clock->advance(kDay * 1000 + 5000);
    data.addCourseLogDay(dayRow(5, getTimestamp(), 1));

    CourseLogDay stamp;
    stamp.courseId = 5;
    stamp.createTime = yesterday;
    stamp.syncTime = getTimestamp();
    data.updateCourseLogDaySyncTime(stamp);
    Rows rows = allRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value("syncTime").toLongLong(), getTimestamp());
    EXPECT_EQ(rows[1].value("syncTime").toInt(), 0);

    CourseLogDay remark;
    remark.courseId = 5;
    remark.createTime = yesterday - kDay;  // a day without a row of the course
    remark.remark = 3;
    data.updateCourseLogDayRemark(remark);
    remark.createTime = yesterday + 7200;  // same day as the first row
    remark.remark = 4;
    data.updateCourseLogDayRemark(remark);
    rows = allRows();
    EXPECT_EQ(rows[0].value("remark").toInt(), 4);
    EXPECT_EQ(rows[1].value("remark").toInt(), 0);
}
