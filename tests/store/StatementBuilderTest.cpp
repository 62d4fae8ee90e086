#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "manager/DataManager.h"
#include "model/Book.h"
#include "model/CourseLog.h"
#include "model/CourseLogDay.h"
#include "model/Student.h"

using namespace app;

namespace {
struct BuilderCase {
    const char* name;
    std::function<SqlStatement()> insert;
    std::function<SqlStatement()> update;
    const char* insertText;
    const char* updateText;
    QVariantList values;
};

CourseLog courseLogWithListenZero() {
    CourseLog log;
    log.courseId = 5;
    log.listen = 0;
    return log;
}

CourseLogDay dayWithTexts(std::optional<QString> name, std::optional<QString> page) {
    CourseLogDay day;
    day.courseId = 9;
    day.courseName = std::move(name);
    day.coursePage = std::move(page);
    return day;
}

Student placeholder() {
    Student student;
    student.id = 0;
    return student;
}

const BuilderCase kCases[] = {
    {"MinusOneLeftOutZeroWritten",
     [] { return DataManager::getInsertSql(courseLogWithListenZero()); },
     [] { return DataManager::getUpdateSql(courseLogWithListenZero()); },
     "INSERT INTO course_log (courseId, listen) VALUES (?, ?)",
     "UPDATE course_log SET courseId = ?, listen = ?",
     {5, 0}},
    {"AbsentTextLeftOutEmptyTextWritten",
     [] { return DataManager::getInsertSql(dayWithTexts(std::nullopt, QString(""))); },
     [] { return DataManager::getUpdateSql(dayWithTexts(std::nullopt, QString(""))); },
     "INSERT INTO course_log_day (courseId, coursePage) VALUES (?, ?)",
     "UPDATE course_log_day SET courseId = ?, coursePage = ?",
     {9, QString("")}},
    {"TextMinusOneLeftOut",
     [] { return DataManager::getInsertSql(dayWithTexts(QString("-1"), QString("P3"))); },
     [] { return DataManager::getUpdateSql(dayWithTexts(QString("-1"), QString("P3"))); },
     "INSERT INTO course_log_day (courseId, coursePage) VALUES (?, ?)",
     "UPDATE course_log_day SET courseId = ?, coursePage = ?",
     {9, QString("P3")}},
    {"PlaceholderStudentIdZero",
     [] { return DataManager::getInsertSql(placeholder()); },
     [] { return DataManager::getUpdateSql(placeholder()); },
     "INSERT INTO student (id) VALUES (?)",
     "UPDATE student SET id = ?",
     {0}},
};
}  // namespace

TEST(StatementBuilder, WritesOnlyTheSetFields) {
    for (const BuilderCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const SqlStatement insert = c.insert();
        const SqlStatement update = c.update();
        EXPECT_EQ(insert.text, c.insertText);
        EXPECT_EQ(update.text, c.updateText);
        EXPECT_EQ(insert.values, c.values);
        EXPECT_EQ(update.values, c.values);
    }
}

TEST(StatementBuilder, TextsThatReadAsMinusOneAreUnset) {
    EXPECT_TRUE(DataManager::isUnset(std::optional<QString>()));
    EXPECT_TRUE(DataManager::isUnset(std::optional<QString>("-1")));
    EXPECT_TRUE(DataManager::isUnset(std::optional<QString>(" -1.0 ")));
    EXPECT_FALSE(DataManager::isUnset(std::optional<QString>("")));
    EXPECT_FALSE(DataManager::isUnset(std::optional<QString>("-1a")));
    EXPECT_FALSE(DataManager::isUnset(std::optional<QString>("0")));
}

class ExecuteTest : public StoreFixture {};

TEST_F(ExecuteTest, PlaceholderStudentGetsTheTableDefaults) {
    const StatementResult inserted = DataManager::execute(DataManager::getInsertSql(placeholder()));
    ASSERT_TRUE(inserted.ok) << inserted.error.toStdString();
    EXPECT_EQ(inserted.lastInsertRowID, 0);
    EXPECT_EQ(inserted.rowsAffected, 1);
    EXPECT_FALSE(inserted.data.has_value());

    const StatementResult rows = DataManager::execute("SELECT * FROM student");
    ASSERT_TRUE(rows.data.has_value());
    ASSERT_EQ(rows.data->size(), 1);
    const Row& row = rows.data->first();
    EXPECT_EQ(row.value("id").toInt(), 0);
    EXPECT_EQ(row.value("syncTime").toInt(), 0);
    EXPECT_FALSE(row.value("username").isValid());
}

TEST_F(ExecuteTest, UpdateWithoutConditionTouchesEveryRow) {
    DataManager::execute("INSERT INTO book (id, name, sequence) VALUES (?, ?, ?)", {900, "x", 1});
    Book book;
    book.name = "改";
    const StatementResult updated = DataManager::execute(DataManager::getUpdateSql(book));
    ASSERT_TRUE(updated.ok);
    const StatementResult count = DataManager::execute("SELECT COUNT(*) AS n FROM book");
    EXPECT_EQ(updated.rowsAffected, count.data->first().value("n").toInt());
}

TEST_F(ExecuteTest, ValuesAreBoundNotSpliced) {
    const QString hostile = "x'); DROP TABLE student; --";
    Student student;
    student.id = 7;
    student.username = hostile;
    ASSERT_TRUE(DataManager::execute(DataManager::getInsertSql(student)).ok);
    const StatementResult rows = DataManager::execute("SELECT username FROM student WHERE id = ?", {7});
    ASSERT_TRUE(rows.data.has_value());
    EXPECT_EQ(rows.data->first().value("username").toString(), hostile);
}

TEST_F(ExecuteTest, FailuresComeBackAsResults) {
    EXPECT_FALSE(DataManager::execute(DataManager::getInsertSql(CourseLog{})).ok);  // no set field
    EXPECT_FALSE(DataManager::execute("SELECT nothing FROM student").ok);
    EXPECT_FALSE(DataManager::execute("SELECT 1; DELETE FROM student").ok);
    EXPECT_FALSE(DataManager::execute("SELECT ?", {}).ok);
    const StatementResult empty = DataManager::execute("SELECT * FROM student");
    EXPECT_TRUE(empty.ok);
    EXPECT_FALSE(empty.data.has_value());
}

TEST(ObjectToModel, TurnsServerRowsIntoLogRecords) {
    const QVariantMap courseRow{
        {"courseId", "5"}, {"listen", 3.7}, {"score", "high"}, {"createTime", "1767225600"}};
    const std::optional<LogRecord> course = DataManager::objectToModel(courseRow, "course_log");
    ASSERT_TRUE(course.has_value());
    const CourseLog& log = std::get<CourseLog>(*course);
    EXPECT_EQ(log.courseId, 5);
    EXPECT_EQ(log.listen, 3);
    EXPECT_EQ(log.score, 0);      // not a number
    EXPECT_EQ(log.bestScore, 0);  // missing, and so set
    EXPECT_EQ(log.createTime, 1767225600);

    const std::optional<LogRecord> day =
        DataManager::objectToModel({{"courseId", 5}, {"courseName", "Lesson 1"}}, "course_log_day");
    ASSERT_TRUE(day.has_value());
    EXPECT_EQ(std::get<CourseLogDay>(*day).courseName, "Lesson 1");
    EXPECT_FALSE(std::get<CourseLogDay>(*day).coursePage.has_value());

    EXPECT_TRUE(std::holds_alternative<SentenceLog>(*DataManager::objectToModel({}, "sentence_log")));
    EXPECT_TRUE(std::holds_alternative<UnitLog>(*DataManager::objectToModel({}, "unit_log")));
    EXPECT_FALSE(DataManager::objectToModel(courseRow, "student").has_value());
}

TEST(ObjectToModel, ServerTimesThatAreNoNumbersReadAsZero) {
    struct Case {
        const char* name;
        QVariant value;
        std::int64_t time;
    } cases[] = {
        {"text number", "1767225600.9", 1767225600},
        {"not a number", "soon", 0},
        {"nan text", "nan", 0},
        {"infinite text", "inf", 0},
        {"nan number", std::numeric_limits<double>::quiet_NaN(), 0},
        {"beyond any time", 1e300, 0},
        {"missing", QVariant(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<LogRecord> record =
            DataManager::objectToModel({{"createTime", c.value}, {"syncTime", c.value}}, "unit_log");
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(std::get<UnitLog>(*record).createTime, c.time);
        EXPECT_EQ(std::get<UnitLog>(*record).syncTime, c.time);
    }
}
