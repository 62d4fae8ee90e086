#include <QFile>
#include <QTemporaryDir>

#include "platform/storage/Storage.h"

#include "PopupFixture.h"
#include "manager/DataManager.h"
#include "manager/StateManager.h"

using app::PopupManager;
using platform::Storage;

namespace {

class CleanAudioTest : public PopupTest {
protected:
    static QString store(const QString& relative) { return Storage::storagePath(relative); }
    static void write(const QString& path) { ASSERT_TRUE(Storage::writeAll(path, "x")); }

    void clean() {
        PopupManager::showCleanPopup();
        tapButton(QStringLiteral("确定"));
    }
};

TEST_F(CleanAudioTest, RemovesEveryUnitFolderAndRecordingAndNothingElse) {
    write(store("resource/curriculum_12_book_86_exercise_unit_38/map.xml"));
    write(store("resource/curriculum_12_book_86_exercise_unit_38/section/s1001.xml"));
    write(store("resource/curriculum_12_book_86_exercise_unit_39/map.xml"));
    write(store("resource/unit.zip"));  // a plain file is not a folder and stays
    write(store("record/12-86-38-40-401.wav"));
    write(store("record/3-1.wav"));
    write(store("record/folder/kept.wav"));  // a folder is not a file and stays
    app::StateManager::setLastDoTestQuestionIndexList("40_2");

    clean();
    EXPECT_FALSE(Storage::exists(store("resource/curriculum_12_book_86_exercise_unit_38")));
    EXPECT_FALSE(Storage::exists(store("resource/curriculum_12_book_86_exercise_unit_39")));
    EXPECT_TRUE(Storage::exists(store("resource/unit.zip")));
    EXPECT_FALSE(Storage::exists(store("record/12-86-38-40-401.wav")));
    EXPECT_FALSE(Storage::exists(store("record/3-1.wav")));
    EXPECT_TRUE(Storage::exists(store("record/folder/kept.wav")));
    EXPECT_TRUE(Storage::exists(app::DataManager::databasePath()));
    EXPECT_EQ(app::StateManager::lastDoTestQuestionIndexList(), "40_2");
    EXPECT_FALSE(layer()->visible());
}

TEST_F(CleanAudioTest, AnEmptyRecordFolderStillClearsTheUnits) {
    write(store("resource/curriculum_12_book_86_exercise_unit_38/map.xml"));
    Storage::makeDirs(store("record"));
    clean();
    EXPECT_FALSE(Storage::exists(store("resource/curriculum_12_book_86_exercise_unit_38")));
    EXPECT_FALSE(layer()->visible());
}

TEST_F(CleanAudioTest, LinksNeverLeadTheDeletionOutside) {
    QTemporaryDir outside;
    const QString folder = outside.filePath("pictures");
    write(folder + "/holiday.png");
    write(outside.filePath("notes.txt"));
    Storage::makeDirs(store("resource"));
    Storage::makeDirs(store("record"));
    ASSERT_TRUE(QFile::link(folder, store("resource/linked_unit")));
    ASSERT_TRUE(QFile::link(outside.filePath("notes.txt"), store("record/linked.wav")));
    clean();
    EXPECT_TRUE(Storage::exists(folder + "/holiday.png"));
    EXPECT_TRUE(Storage::exists(outside.filePath("notes.txt")));
}

}  // namespace
