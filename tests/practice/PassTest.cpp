#include "platform/media/AudioDecoder.h"

#include "PracticeFixture.h"
#include "view/PracticeScreen.h"

using namespace app;
using Engine = platform::SimulatedSpeechEngine;

class PassTest : public PracticeFixture {
protected:
    // Steps the clock until a card reports its scored reading.
    void advanceToRecordComplete() {
        for (int ms = 0; ms < 30000 && !_events.contains("recordComplete"); ++ms) _app->clock().advance(1);
        ASSERT_TRUE(_events.contains("recordComplete"));
    }
    static Row row(const QString& table, const QString& key, int value) {
        return rows("SELECT * FROM " + table + " WHERE " + key + " = ?", {value}).value(0);
    }
};

TEST_F(PassTest, TheLastMissingReadingCompletesThePassWhoseLogsFollowAndThenTheResult) {
    StateManager::courseId = 102;
    StateManager::savePracticeState({1, 1, 1}, {1, 0, 2}, {90, 0, 71});
    _engine->setScript(Engine::Script().setWordScores({8, 8, 8}).setAlternative(0).setMicrophone(false));
    openCourse(1, 102);
    tapCard(1, "record");
    advanceToRecordComplete();
    EXPECT_EQ(count("course_log"), 0);

    _app->clock().advance(PracticeScreen::PASS_WRITE_DELAY_MS - 1);
    EXPECT_EQ(count("course_log"), 0);
    _app->clock().advance(1);
    const Row course = row("course_log", "courseId", 102);
    EXPECT_EQ(course.value("listen").toInt(), 1);
    EXPECT_EQ(course.value("record").toInt(), 1);
    EXPECT_EQ(course.value("score").toInt(), 80);  // (90 + 80 + 71) / 3
    EXPECT_EQ(course.value("bestScore").toInt(), 80);
    EXPECT_EQ(course.value("progress").toInt(), 100);
    EXPECT_EQ(course.value("createTime").toLongLong(), now());
    EXPECT_EQ(course.value("syncTime").toLongLong(), 0);
    const Row day = row("course_log_day", "courseId", 102);
    EXPECT_EQ(day.value("courseName").toString(), "Animals");
    EXPECT_EQ(day.value("coursePage").toString(), "4");
    EXPECT_EQ(day.value("score").toInt(), 80);
    EXPECT_EQ(day.value("listen").toInt(), 1);
    EXPECT_EQ(day.value("record").toInt(), 1);
    const Row unit = row("unit_log", "unitId", 1);
    EXPECT_EQ(unit.value("progress").toInt(), 50);  // one of the unit's two courses
    EXPECT_EQ(unit.value("score").toInt(), 80);
    EXPECT_EQ(StateManager::currentScore, 80);
    EXPECT_EQ(StateManager::bestScore, 80);
    EXPECT_FALSE(StateManager::listens.has_value());

    _app->clock().advance(PracticeScreen::RESULT_DELAY_MS - 1);
    EXPECT_EQ(ScreenManager::lastRequestedScreen(), ScreenManager::PRACTICE_SCREEN);
    _app->clock().advance(1);
    EXPECT_EQ(ScreenManager::lastRequestedScreen(), ScreenManager::RESULT_SCREEN);
    _app->advance(400);
    EXPECT_TRUE(_app->showsText("个人最高"));
    for (const char* table : {"sentence_log", "course_log", "course_log_day", "unit_log"})
        EXPECT_EQ(count(table), 1) << table;  // one row per key
}

TEST_F(PassTest, AFailedReadingCompletesAPassLikeAnyOther) {
    StateManager::courseId = 102;
    StateManager::savePracticeState({0, 0, 0}, {1, 1, 0}, {60, 60, 0});
    _engine->setScript(Engine::Script().setOutcome(Engine::Outcome::AudioFailure).setMicrophone(false));
    openCourse(1, 102);
    tapCard(2, "record");
    advanceToRecordComplete();
    _app->clock().advance(PracticeScreen::PASS_WRITE_DELAY_MS);
    EXPECT_EQ(row("course_log", "courseId", 102).value("score").toInt(), 40);
    EXPECT_EQ(StateManager::currentScore, 40);
}

TEST_F(PassTest, LeavingTheScreenBeforeTheWriteCancelsTheWriteAndTheResult) {
    StateManager::courseId = 102;
    StateManager::savePracticeState({0, 0, 0}, {1, 1, 0}, {60, 60, 0});
    _engine->setScript(Engine::Script().setWordScores({9, 9, 9}).setMicrophone(false));
    openCourse(1, 102);
    tapCard(2, "record");
    advanceToRecordComplete();
    show(ScreenManager::COURSE_SCREEN);
    _app->clock().advance(5000);
    EXPECT_EQ(count("course_log"), 0);
    EXPECT_EQ(ScreenManager::lastRequestedScreen(), ScreenManager::COURSE_SCREEN);
}

struct BackCase {
    const char* name;
    const char* cameFrom;
    const char* goesTo;
};

class BackAreaTest : public PassTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackAreaTest, TheBackAreaSavesThePassForAReturnAndGoesBack) {
    const BackCase& c = GetParam();
    StateManager::currentScreen = QString(c.cameFrom);
    _engine->setScript(Engine::Script().setWordScores({5, 5, 5, 5}).setMicrophone(false));
    openCourse(1, 102);
    for (int i = 0; i < 2; ++i) {
        tapCard(0, "original");
        _app->clock().advance(10000);
    }
    tapCard(0, "record");
    advanceToRecordComplete();

    tapOn(_app->find("practiceScreen_back"));
    EXPECT_EQ(ScreenManager::lastRequestedScreen(), QString(c.goesTo));
    EXPECT_EQ(StateManager::listens, (QList<int>{2, 0, 0}));
    EXPECT_EQ(StateManager::records, (QList<int>{1, 0, 0}));
    EXPECT_EQ(StateManager::scores, (QList<int>{50, 0, 0}));
    EXPECT_EQ(count("course_log"), 0);  // no sentence heard and recorded by all of the pass
    _app->advance(400);

    openCourse(1, 102);
    auto* screen = dynamic_cast<PracticeScreen*>(_app->find("practiceScreen_list")->parent());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->listens(), (QList<int>{2, 0, 0}));
    EXPECT_EQ(screen->records(), (QList<int>{1, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Cases, BackAreaTest,
                         ::testing::Values(BackCase{"FromTheCourseList", "courseScreen", "courseScreen"},
                                           BackCase{"FromTheLogin", "loginScreen", "unitScreen"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PassTest, TheBackKeySavesThePassAsTheBackAreaDoes) {
    _engine->setScript(Engine::Script().setWordScores({5, 5, 5, 5}).setMicrophone(false));
    show(ScreenManager::COURSE_SCREEN);
    openCourse(1, 102);
    tapCard(0, "original");
    _app->clock().advance(10000);
    tapCard(0, "record");
    advanceToRecordComplete();

    _app->pressBack();
    EXPECT_EQ(ScreenManager::lastRequestedScreen(), ScreenManager::COURSE_SCREEN);
    EXPECT_EQ(StateManager::listens, (QList<int>{1, 0, 0}));
    EXPECT_EQ(StateManager::records, (QList<int>{1, 0, 0}));
    EXPECT_EQ(StateManager::scores, (QList<int>{50, 0, 0}));
    _app->advance(400);
    openCourse(1, 102);
    auto* screen = dynamic_cast<PracticeScreen*>(_app->find("practiceScreen_list")->parent());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->listens(), (QList<int>{1, 0, 0}));
}

// Leaving while a complete pass waits to be written writes it once; the next visit starts a new pass.
TEST_F(PassTest, LeavingBeforeTheWriteFoldsTheCompletePassOnce) {
    StateManager::courseId = 102;
    StateManager::savePracticeState({1, 1, 1}, {1, 0, 1}, {90, 0, 70});
    _engine->setScript(Engine::Script().setWordScores({8, 8, 8}).setMicrophone(false));
    StateManager::currentScreen = ScreenManager::COURSE_SCREEN;
    openCourse(1, 102);
    tapCard(1, "record");
    advanceToRecordComplete();
    _app->clock().advance(1000);
    tapOn(_app->find("practiceScreen_back"));
    EXPECT_EQ(ScreenManager::lastRequestedScreen(), ScreenManager::COURSE_SCREEN);
    EXPECT_FALSE(StateManager::records.has_value());
    const Row course = row("course_log", "courseId", 102);
    EXPECT_EQ(course.value("record").toInt(), 1);
    EXPECT_EQ(course.value("score").toInt(), 80);
    EXPECT_EQ(StateManager::currentScore, 80);
    _app->advance(5000);
    EXPECT_EQ(ScreenManager::lastRequestedScreen(), ScreenManager::COURSE_SCREEN);

    openCourse(1, 102);
    auto* screen = dynamic_cast<PracticeScreen*>(_app->find("practiceScreen_list")->parent());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->records(), (QList<int>{0, 0, 0}));
    _events.clear();
    tapCard(0, "record");
    advanceToRecordComplete();
    _app->clock().advance(5000);
    EXPECT_EQ(row("course_log", "courseId", 102).value("record").toInt(), 1);
    EXPECT_EQ(row("course_log_day", "courseId", 102).value("record").toInt(), 1);
}

TEST_F(PassTest, SavedCountersOfACompletePassStartNoPassInProgress) {
    StateManager::courseId = 102;
    StateManager::savePracticeState({1, 1, 1}, {1, 1, 1}, {90, 80, 70});
    openCourse(1, 102);
    auto* screen = dynamic_cast<PracticeScreen*>(_app->find("practiceScreen_list")->parent());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->listens(), (QList<int>{0, 0, 0}));
    EXPECT_EQ(screen->records(), (QList<int>{0, 0, 0}));
    EXPECT_EQ(screen->scores(), (QList<int>{0, 0, 0}));
}

TEST_F(PassTest, ListensOfThePlayAllLoopCountInThePassLikeSingleListens) {
    _engine->setScript(Engine::Script().setWordScores({8, 8, 8}).setMicrophone(false));
    openCourse(1, 102);
    tapOn(part(_app->find("practiceFoot"), "practiceFoot_txt"));
    for (const char* sound : {"s1021.mp3", "s1022.mp3", "s1023.mp3"})
        _app->clock().advance(platform::AudioDecoder::mp3LengthMs(mp3(1, QStringLiteral("sound/") + sound)));
    for (int i = 0; i < 3; ++i) {
        _events.clear();
        tapCard(i, "record");
        advanceToRecordComplete();
    }
    _app->clock().advance(PracticeScreen::PASS_WRITE_DELAY_MS);
    EXPECT_EQ(row("course_log_day", "courseId", 102).value("listen").toInt(), 1);
    EXPECT_EQ(row("course_log", "courseId", 102).value("listen").toInt(), 1);
}
