#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "data/StudentData.h"

using namespace app;

class StudentDataTest : public StoreFixture {};

TEST_F(StudentDataTest, SeededTableIsEmptyUntilThePlaceholderIsStored) {
    StudentData data;
    EXPECT_FALSE(data.hasStudent());
    EXPECT_FALSE(data.getStudent().has_value());

    Student placeholder;
    placeholder.id = 0;
    EXPECT_EQ(data.addStudent(placeholder), 0);
    EXPECT_TRUE(data.hasStudent());
    const StatementResult all = DataManager::execute("SELECT id FROM student");
    ASSERT_TRUE(all.data.has_value());
    ASSERT_EQ(all.data->size(), 1);
    EXPECT_EQ(all.data->first().value("id").toInt(), 0);
}

TEST_F(StudentDataTest, UpdateChangesExactlyTheSetColumnsOfTheOneRow) {
    StudentData data;
    Student stored;
    stored.id = 0;
    stored.username = "pupil";
    stored.bookId = 86;
    stored.createTime = 50;
    data.addStudent(stored);
    const Row before = *data.getStudent();

    Student change;
    change.id = 7;
    change.syncTime = 1767225600;
    EXPECT_EQ(data.updateStudent(change), 1);

    const Row after = *data.getStudent();
    for (auto it = before.begin(); it != before.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        if (it.key() == "id") {
            EXPECT_EQ(after.value("id").toInt(), 7);
        } else if (it.key() == "syncTime") {
            EXPECT_EQ(after.value("syncTime").toLongLong(), 1767225600);
        } else {
            EXPECT_EQ(after.value(it.key()), it.value());
        }
    }
}

TEST_F(StudentDataTest, SyncFlagBelongsToTheSharedStudent) {
    StudentData data;
    Student stored;
    stored.id = 7;
    data.addStudent(stored);

    StateManager::studentId = -1;
    EXPECT_FALSE(StudentData::getIsSyncUpdateStudent());
    EXPECT_EQ(StudentData::isSyncUpdateStudent(1), 0);

    StateManager::studentId = 7;
    EXPECT_FALSE(StudentData::getIsSyncUpdateStudent());  // never marked
    EXPECT_EQ(StudentData::isSyncUpdateStudent(1), 1);
    EXPECT_TRUE(StudentData::getIsSyncUpdateStudent());
    EXPECT_EQ(StudentData::isSyncUpdateStudent(0), 1);
    EXPECT_FALSE(StudentData::getIsSyncUpdateStudent());
}

TEST_F(StudentDataTest, BoundAndUnsentStudent) {
    StudentData data;
    Student stored;
    stored.id = 7;
    stored.openId = "wx-1";
    stored.createTime = 100;
    stored.syncTime = 200;
    data.addStudent(stored);
    EXPECT_TRUE(data.isSutdentBound("wx-1"));
    EXPECT_FALSE(data.isSutdentBound("wx-2"));
    EXPECT_FALSE(data.getStudentSync().has_value());
    Student touched;
    touched.createTime = 300;
    data.updateStudent(touched);
    EXPECT_TRUE(data.getStudentSync().has_value());
}
