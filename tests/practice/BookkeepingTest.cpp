#include "PracticeFixture.h"
#include "ane/Speech.h"
#include "controller/Synchronization.h"
#include "data/CourseLogData.h"

using namespace app;

class BookkeepingTest : public PracticeFixture {
protected:
    static Row row(const QString& table, const QString& key, int value) {
        return rows("SELECT * FROM " + table + " WHERE " + key + " = ?", {value}).value(0);
    }
    static void storeCourse(int courseId, int listen, int record, int score, int bestScore, int progress) {
        DataManager::execute(
            "INSERT INTO course_log (studentId, curriculumId, bookId, unitId, courseId, listen, record, score, "
            "bestScore, "
            "progress, createTime, syncTime) VALUES (7, 12, 81, 1, ?, ?, ?, ?, ?, ?, 100, 100)",
            {courseId, listen, record, score, bestScore, progress});
    }
    void fold(const QList<int>& listens, const QList<int>& records, const QList<int>& scores) {
        controller.updateCourseLog(12, 81, 1, 101, listens, records, scores);
        controller.updateCourseLogDay(12, 81, 1, 101, "Hello", "2", listens, records, scores);
        controller.updateUnitLog(12, 81, 1, records);
    }

    PracticeController controller;
};

struct FoldCase {
    const char* name;
    bool stored;  // a course_log row {listen 4, record 2, score 70, bestScore = best, progress}
    int storedProgress;
    int best;  // bestScore of the shared state, as the screen loaded it
    QList<int> listens, records, scores;
    int listen, record, score, bestScore, progress, dayScore;
};

class CourseFoldTest : public BookkeepingTest, public ::testing::WithParamInterface<FoldCase> {};

TEST_P(CourseFoldTest, ThePassCountersFoldIntoTheCourseAndDayRows) {
    const FoldCase& c = GetParam();
    if (c.stored) storeCourse(101, 4, 2, 70, c.best, c.storedProgress);
    StateManager::bestScore = c.best;
    fold(c.listens, c.records, c.scores);

    const Row course = row("course_log", "courseId", 101);
    EXPECT_EQ(course.value("listen").toInt(), c.listen);
    EXPECT_EQ(course.value("record").toInt(), c.record);
    EXPECT_EQ(course.value("score").toInt(), c.score);
    EXPECT_EQ(course.value("bestScore").toInt(), c.bestScore);
    EXPECT_EQ(course.value("progress").toInt(), c.progress);
    EXPECT_EQ(course.value("createTime").toLongLong(), now());
    EXPECT_EQ(course.value("syncTime").toLongLong(), c.stored ? 100 : 0);  // never written here
    EXPECT_EQ(count("course_log"), 1);
    const Row day = row("course_log_day", "courseId", 101);
    EXPECT_EQ(day.value("score").toInt(), c.dayScore);
    EXPECT_EQ(day.value("listen").toInt(), c.listen - (c.stored ? 4 : 0));
    EXPECT_EQ(day.value("record").toInt(), c.record - (c.stored ? 2 : 0));
    EXPECT_EQ(day.value("remark").toInt(), 0);
    EXPECT_EQ(day.value("createTime").toLongLong(), now());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, CourseFoldTest, ::testing::Values(
    //        name                         stored progress best listens       records       scores          listen record score best progress day
    FoldCase{"SmallestListenCount",        false, 0,  0,  {2, 10, 3},    {1, 0, 0},    {50, 0, 0},     2, 0, 0,  0,  33,  0},
    FoldCase{"ListensOnlyKeepTheScores",   true,  30, 70, {1, 2, 1},     {0, 0, 0},    {0, 0, 0},      5, 2, 70, 70, 30,  0},
    FoldCase{"PassAboveTheBest",           true,  60, 75, {1, 1, 1},     {1, 1, 1},    {90, 80, 71},   5, 3, 80, 80, 100, 80},
    FoldCase{"PassBelowTheBest",           true,  60, 85, {1, 1, 1},     {1, 1, 1},    {90, 80, 71},   5, 3, 80, 85, 100, 85},
    FoldCase{"PartPassRaisesTheProgress",  true,  30, 70, {1, 1, 2, 1},  {1, 0, 2, 0}, {60, 0, 70, 0}, 5, 2, 70, 70, 50,  0},
    FoldCase{"ProgressNeverGoesDown",      true,  80, 70, {1, 1, 2, 1},  {1, 0, 2, 0}, {60, 0, 70, 0}, 5, 2, 70, 70, 80,  0}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(BookkeepingTest, APassWithoutAFullListenOrRecordingWritesNothing) {
    fold({0, 1, 1}, {1, 1, 0}, {80, 80, 0});
    fold({}, {}, {});
    for (const char* table : {"course_log", "course_log_day", "unit_log"})
        EXPECT_EQ(count(table), 0) << table;
}

TEST_F(BookkeepingTest, TheUnitTakesTheMeanOfItsScoredCoursesAndItsCoursesProgress) {
    // Unit 3 holds five courses; two have rows.
    DataManager::execute(
        "INSERT INTO course_log (studentId, unitId, courseId, record, score, progress) VALUES "
        "(7, 3, 301, 1, 80, 100), (7, 3, 302, 0, 0, 40)");
    controller.updateUnitLog(12, 81, 3, {1});
    const Row unit = row("unit_log", "unitId", 3);
    EXPECT_EQ(unit.value("score").toInt(), 80);
    EXPECT_EQ(unit.value("progress").toInt(), 28);  // 140 / 5
    EXPECT_EQ(unit.value("createTime").toLongLong(), now());

    DataManager::execute("UPDATE course_log SET record = 1, score = 61 WHERE courseId = 302");
    controller.updateUnitLog(12, 81, 3, {1});
    EXPECT_EQ(row("unit_log", "unitId", 3).value("score").toInt(), 70);  // 141 / 2, cut
    EXPECT_EQ(count("unit_log"), 1);
}

TEST_F(BookkeepingTest, ASecondPassOfTheDayAddsToItsRowAndTheNextDayStartsANewOne) {
    StateManager::bestScore = 0;
    fold({1, 1}, {1, 1}, {60, 80});
    _app->clock().advance(3600 * 1000);
    fold({2, 1}, {1, 1}, {100, 100});
    ASSERT_EQ(count("course_log_day"), 1);
    Row day = row("course_log_day", "courseId", 101);
    EXPECT_EQ(day.value("listen").toInt(), 2);
    EXPECT_EQ(day.value("record").toInt(), 2);
    EXPECT_EQ(day.value("score").toInt(), 100);
    EXPECT_EQ(day.value("createTime").toLongLong(), now());

    // 2026-01-01 00:00 UTC is 08:00 in Beijing: the local day ends 15 hours later.
    _app->clock().advance(15 * 3600 * 1000);
    fold({1, 1}, {1, 1}, {40, 40});
    const Rows days = rows("SELECT * FROM course_log_day ORDER BY createTime");
    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(days[0].value("listen").toInt(), 2);
    EXPECT_EQ(days[1].value("listen").toInt(), 1);
    EXPECT_EQ(days[1].value("createTime").toLongLong(), now());
    EXPECT_EQ(row("course_log", "courseId", 101).value("listen").toInt(), 3);
}

TEST_F(BookkeepingTest, ASentenceKeepsOneRowWithItsCountsAndLatestScore) {
    controller.updateSentenceLog(101, 1011, 1);
    controller.updateSentenceLog(101, 1011, -1, 1, 80);
    controller.updateSentenceLog(101, 1011, -1, 1, 40);
    const Rows all = rows("SELECT * FROM sentence_log");
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].value("listen").toInt(), 1);
    EXPECT_EQ(all[0].value("record").toInt(), 2);
    EXPECT_EQ(all[0].value("score").toInt(), 40);
    EXPECT_EQ(all[0].value("syncTime").toLongLong(), 0);

    // The first row of another sentence is as pending as a changed one.
    PracticeController::syncState = false;
    DataManager::execute("UPDATE student SET isSync = 0");
    controller.updateSentenceLog(101, 1012, -1, 1, 70);
    EXPECT_TRUE(PracticeController::syncState);
    EXPECT_EQ(rows("SELECT isSync FROM student WHERE id = 7").value(0).value("isSync").toInt(), 1);
}

TEST_F(BookkeepingTest, SaveAudioReplacesTheSentencesRecordingAndSkipsAMissingOne) {
    const QString target = PracticeController::getRecordPath(12, 81, 1, 101, 1011);
    EXPECT_TRUE(target.endsWith("/storage/record/7-12-81-1-101-1011.wav"));
    for (const QByteArray& content : {QByteArray("first"), QByteArray("second")}) {
        ASSERT_TRUE(platform::Storage::writeAll(Speech::tempRecordPath(), content));
        controller.saveAudio(12, 81, 1, 101, 1011);
        EXPECT_EQ(platform::Storage::readAll(target), content);
    }
    platform::Storage::removeFile(Speech::tempRecordPath());
    controller.saveAudio(12, 81, 1, 101, 1011);
    EXPECT_EQ(platform::Storage::readAll(target), QByteArray("second"));
    EXPECT_TRUE(logHas("saveAudio: no recording"));
}

TEST_F(BookkeepingTest, TheBestScoreLoadsPerCourseAndRisesWithABetterPass) {
    storeCourse(101, 0, 1, 70, 70, 100);
    controller.initScoreState(101);
    EXPECT_EQ(StateManager::bestScore, 70);
    controller.updateScoreState(60);
    EXPECT_EQ(StateManager::currentScore, 60);
    EXPECT_EQ(StateManager::bestScore, 70);
    controller.updateScoreState(85);
    EXPECT_EQ(StateManager::bestScore, 85);
    controller.initScoreState(102);
    EXPECT_EQ(StateManager::bestScore, 0);
}

TEST_F(BookkeepingTest, TheSynchronisationSetsAndClearsThePendingFlag) {
    ASSERT_TRUE(Synchronization::setPracticeSyncState);
    Synchronization::setPracticeSyncState(true);
    EXPECT_TRUE(PracticeController::syncState);
    Synchronization::setPracticeSyncState(false);
    EXPECT_FALSE(PracticeController::syncState);
}
