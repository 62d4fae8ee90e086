/*
 * Checks the static StateManager: entries kept in storage, values held in memory, the practice
 * lists and the conversion to int. Each fixture test writes below its own temporary root, while
 * the static values belong to the whole process, so the start-value test calls resetForLaunch
 * before it reads them.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/storage/KeyValueStore.h"
#include "platform/storage/Storage.h"

#include "manager/StateManager.h"

using namespace app;

class StateManagerTest : public ::testing::Test {
protected:
    // gtest builds a new fixture, and with it a new folder, for each test, so no test reads
    // entries another one stored.
    void SetUp() override { platform::Storage::setRoot(dir.path()); }
    QTemporaryDir dir;
};

TEST_F(StateManagerTest, MissingEntriesReadTheirDefaults) {
    EXPECT_EQ(StateManager::provinceId(), -1);
    EXPECT_EQ(StateManager::schoolId(), -1);
    EXPECT_EQ(StateManager::schoolName(), "");
    EXPECT_EQ(StateManager::lastDoTestQuestionIndexList(), "");
    EXPECT_EQ(StateManager::tempNewSchoolReturnId(), -1);
    EXPECT_FALSE(StateManager::hasSchool());
}

TEST_F(StateManagerTest, EntriesOutliveALaunchUnderTheOneProperty) {
    StateManager::setSchoolId(42);
    StateManager::setSchoolName("实验小学");
    StateManager::setLastDoTestQuestionIndexList("7_1|12_5");
    StateManager::resetForLaunch();
    EXPECT_EQ(StateManager::schoolId(), 42);
    EXPECT_EQ(StateManager::schoolName(), "实验小学");
    EXPECT_EQ(StateManager::lastDoTestQuestionIndexList(), "7_1|12_5");
    // Reads the stores directly: each entry has a store of its own, and both keep their value
    // under this one key. The key's spelling is part of the stored format, so another spelling
    // would no longer find saved values.
    EXPECT_EQ(platform::KeyValueStore("Cookie_schoolId").value("lastDoTestQuestinoIndex").toInt(), 42);
    EXPECT_EQ(platform::KeyValueStore("Cookie_schoolName").value("lastDoTestQuestinoIndex").toString(),
              "实验小学");
}

TEST_F(StateManagerTest, HasSchoolCases) {
    struct Case {
        int province, city, county, school;
        bool expected;
    };
    // A school id must be above 0, as the rows with 0 and -1 show. Province, city and county may
    // be 0, but a province of -1 gives false even beside school 5.
    const Case cases[] = {
        {0, 0, 0, 0, false},  {0, 0, 0, 5, true},  {2, 0, 0, -1, false},
        {-1, 3, 4, 5, false}, {2, 30, 0, 7, true},
    };
    for (const auto& c : cases) {
        StateManager::setProvinceId(c.province);
        StateManager::setCityId(c.city);
        StateManager::setCountyId(c.county);
        StateManager::setSchoolId(c.school);
        EXPECT_EQ(StateManager::hasSchool(), c.expected)
            << c.province << "," << c.city << "," << c.county << "," << c.school;
    }
}

TEST_F(StateManagerTest, StartValuesAndPracticeState) {
    StateManager::resetForLaunch();
    EXPECT_EQ(StateManager::studentId, -1);
    EXPECT_EQ(StateManager::tempProvinceId, 0);
    EXPECT_EQ(StateManager::tempUnitId, 0);
    EXPECT_EQ(StateManager::syncTime, 0);
    EXPECT_FALSE(StateManager::username.has_value());
    StateManager::cleanPracticeState();  // nothing kept: nothing happens
    StateManager::savePracticeState({1, 2}, {0, 1}, {80, 0});
    // Stops the test here if the list is empty, as the next line reads through the optional.
    ASSERT_TRUE(StateManager::scores.has_value());
    EXPECT_EQ(StateManager::scores->at(0), 80);
    StateManager::cleanPracticeState();
    EXPECT_FALSE(StateManager::listens || StateManager::records || StateManager::scores);
}

// An absent value gives 0 here, not the -1 that missing ids read as, so that default cannot come
// from this conversion alone. Cutting goes toward zero (-3.9 gives -3), and 1e12, beyond an int,
// gives 0 instead of a wrapped number.
TEST(StateManagerToIntTest, AbsentGivesZeroAndFractionsAreCut) {
    EXPECT_EQ(StateManager::toInt(QVariant()), 0);
    EXPECT_EQ(StateManager::toInt(QVariant(3.9)), 3);
    EXPECT_EQ(StateManager::toInt(QVariant(-3.9)), -3);
    EXPECT_EQ(StateManager::toInt(QVariant("12")), 12);
    EXPECT_EQ(StateManager::toInt(QVariant("abc")), 0);
    EXPECT_EQ(StateManager::toInt(QVariant(1e12)), 0);
    EXPECT_EQ(StateManager::toInt(QVariant("nan")), 0);
    EXPECT_EQ(StateManager::toInt(QVariant(2147483647.0)), 2147483647);
}
