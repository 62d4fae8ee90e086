#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/storage/Storage.h"

#include "manager/DataManager.h"
#include "manager/ScreenManager.h"
#include "manager/StateManager.h"

using namespace app;

TEST(CheckStudentInfoStatus, ChoosesTheFirstScreenFromTheSharedState) {
    struct Case {
        int studentId;
        int province, city, county, school;  // persisted school entries; -1 is a missing entry
        int bookId;
        const char* screen;
    } cases[] = {
        {-1, 2, 33, 0, 5, 86, "loginScreen"},     // no student
        {0, 2, 33, 0, 5, 86, "loginScreen"},      // placeholder student, whatever else is stored
        {7, -1, -1, -1, -1, 86, "schoolScreen"},  // nothing stored
        {7, 0, 0, 0, 0, 86, "schoolScreen"},      // every school id 0
        {7, 2, 33, 0, 5, -1, "bookScreen"},       // municipality school, no book
        {7, 4, 40, 41, 5, 0, "bookScreen"},      {7, 4, 40, 41, 5, 86, "unitScreen"},
    };
    QTemporaryDir dir;
    platform::Storage::setRoot(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        StateManager::resetForLaunch();
        StateManager::studentId = c.studentId;
        StateManager::bookId = c.bookId;
        StateManager::setProvinceId(c.province);
        StateManager::setCityId(c.city);
        StateManager::setCountyId(c.county);
        StateManager::setSchoolId(c.school);
        ScreenManager::gotoScreen("");
        DataManager::checkStudentInfoStatus();
        EXPECT_EQ(ScreenManager::lastRequestedScreen(), c.screen);
    }
}

TEST(UnitFolder, NamesTheCurrentCurriculumAndBook) {
    StateManager::resetForLaunch();
    StateManager::curriculumId = 12;
    StateManager::bookId = 86;
    EXPECT_EQ(DataManager::getUnitResourceDir(38), "curriculum_12_book_86_exercise_unit_38");
    StateManager::tempUnitId = 100;
    EXPECT_EQ(DataManager::getUnitResourceDir(38), "curriculum_12_book_86_exercise_unit_138");
    StateManager::tempUnitId = 0;
    EXPECT_EQ(DataManager::getResourceDir(38), platform::Storage::storagePath("resource/"));
}
