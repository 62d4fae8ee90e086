#include <functional>

#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "data/CourseLogData.h"
#include "data/CourseLogDayData.h"
#include "data/SentenceLogData.h"
#include "data/UnitLogData.h"

using namespace app;

namespace {
// The same life of a row, for each of the four logs: written by practice with a key, a score and a
// time; stamped by the synchronisation with a record holding only the key (and createTime for day rows)
// and syncTime.
struct LogOps {
    const char* table;
    std::function<std::int64_t(int key, int score, std::int64_t createTime)> write;
    std::function<void(int key, std::int64_t createTime, std::int64_t syncTime)> stamp;
    std::function<std::optional<Rows>()> unsent;
};

const LogOps kLogs[] = {
    {"sentence_log",
     [](int key, int score, std::int64_t t) {
         SentenceLog log;
         log.courseId = 1;
         log.sentenceId = key;
         log.score = score;
         log.createTime = t;
         return SentenceLogData().addSentenceLog(log);
     },
     [](int key, std::int64_t, std::int64_t s) {
         SentenceLog log;
         log.sentenceId = key;
         log.syncTime = s;
         SentenceLogData().updateSentenceLog(log);
     },
     [] { return SentenceLogData().getSentenceLogListSync(); }},
    {"course_log",
     [](int key, int score, std::int64_t t) {
         CourseLog log;
         log.unitId = 38;
         log.courseId = key;
         log.score = score;
         log.createTime = t;
         return CourseLogData().addCourseLog(log);
     },
     [](int key, std::int64_t, std::int64_t s) {
         CourseLog log;
         log.courseId = key;
         log.syncTime = s;
         CourseLogData().updateCourseLog(log);
     },
     [] { return CourseLogData().getCourseLogListSync(); }},
    {"course_log_day",
     [](int key, int score, std::int64_t t) {
         CourseLogDay log;
         log.bookId = 86;
         log.courseId = key;
         log.score = score;
         log.createTime = t;
         return CourseLogDayData().addCourseLogDay(log);
     },
     [](int key, std::int64_t t, std::int64_t s) {
         CourseLogDay log;
         log.courseId = key;
         log.createTime = t;
         log.syncTime = s;
         CourseLogDayData().updateCourseLogDaySyncTime(log);
     },
     [] { return CourseLogDayData().getCourseLogDayListSync(); }},
    {"unit_log",
     [](int key, int score, std::int64_t t) {
         UnitLog log;
         log.bookId = 86;
         log.unitId = key;
         log.score = score;
         log.createTime = t;
         return UnitLogData().addUnitLog(log);
     },
     [](int key, std::int64_t, std::int64_t s) {
         UnitLog log;
         log.unitId = key;
         log.syncTime = s;
         UnitLogData().updateUnitLog(log);
     },
     [] { return UnitLogData().getUnitLogListSync(); }},
};

int rowCount(const QString& table) {
    return DataManager::execute("SELECT COUNT(*) AS n FROM " + table).data->first().value("n").toInt();
}
}  // namespace

class PracticeLogTest : public StoreFixture {};

TEST_F(PracticeLogTest, RowIsUnsentUntilStampedAndAgainAfterTheNextWrite) {
    const std::int64_t t = getTimestamp();
    for (const LogOps& log : kLogs) {
        SCOPED_TRACE(log.table);
        EXPECT_FALSE(log.unsent().has_value());  // nothing, not an empty list

        ASSERT_GE(log.write(5, 60, t), 0);
        std::optional<Rows> unsent = log.unsent();
        ASSERT_TRUE(unsent.has_value());
        ASSERT_EQ(unsent->size(), 1);
        EXPECT_EQ(unsent->first().value("syncTime").toInt(), 0);

        log.stamp(5, t, t + 10);
        EXPECT_FALSE(log.unsent().has_value());

        log.write(5, 70, t + 20);
        unsent = log.unsent();
        ASSERT_TRUE(unsent.has_value());
        EXPECT_EQ(unsent->first().value("score").toInt(), 70);
        EXPECT_EQ(unsent->first().value("syncTime").toLongLong(), t + 10);
    }
}

TEST_F(PracticeLogTest, AddingAKeyTwiceKeepsOneRow) {
    const std::int64_t t = getTimestamp();
    for (const LogOps& log : kLogs) {
        SCOPED_TRACE(log.table);
        const std::int64_t first = log.write(8, 50, t);
        ASSERT_GE(first, 0);
        EXPECT_EQ(log.write(8, 90, t + 60), first);
        EXPECT_EQ(rowCount(log.table), 1);
        const Row row = DataManager::execute(QString("SELECT * FROM ") + log.table).data->first();
        EXPECT_EQ(row.value("score").toInt(), 90);
        EXPECT_EQ(row.value("createTime").toLongLong(), t + 60);
        EXPECT_NE(log.write(9, 50, t), first);
        EXPECT_EQ(rowCount(log.table), 2);
    }
}

TEST_F(PracticeLogTest, StampChangesOnlySyncTime) {
    CourseLog log;
    log.curriculumId = 12;
    log.bookId = 86;
    log.unitId = 38;
    log.courseId = 5;
    log.progress = 50;
    log.listen = 3;
    log.record = 2;
    log.score = 80;
    log.bestScore = 85;
    log.createTime = 1000;
    CourseLogData data;
    data.addCourseLog(log);
    const Row before = *data.getCourseLog(5);

    CourseLog stamp;
    stamp.courseId = 5;
    stamp.syncTime = 2000;
    EXPECT_EQ(data.updateCourseLog(stamp), 1);
    Row after = *data.getCourseLog(5);
    EXPECT_EQ(after.take("syncTime").toInt(), 2000);
    Row expected = before;
    expected.remove("syncTime");
    EXPECT_EQ(after, expected);
}

TEST_F(PracticeLogTest, ListsByCourseUnitAndBook) {
    for (int sentence : {1, 2, 3}) {
        SentenceLog log;
        log.courseId = sentence < 3 ? 5 : 6;
        log.sentenceId = sentence;
        SentenceLogData().addSentenceLog(log);
    }
    EXPECT_EQ(SentenceLogData().getSentenceLogList(5)->size(), 2);
    EXPECT_FALSE(SentenceLogData().getSentenceLogList(7).has_value());
    EXPECT_FALSE(SentenceLogData().getSentenceLog(4).has_value());

    CourseLog course;
    course.unitId = 38;
    course.courseId = 5;
    CourseLogData().addCourseLog(course);
    EXPECT_EQ(CourseLogData().getCourseLogList(38)->size(), 1);
    EXPECT_FALSE(CourseLogData().getCourseLogList(39).has_value());

    UnitLog unit;
    unit.bookId = 86;
    unit.unitId = 38;
    UnitLogData().addUnitLog(unit);
    EXPECT_EQ(UnitLogData().getUnitLogList(86)->size(), 1);
    EXPECT_EQ(UnitLogData().getUnitLog(38)->value("syncTime").toInt(), 0);
    EXPECT_FALSE(UnitLogData().getUnitLog(39).has_value());
}
