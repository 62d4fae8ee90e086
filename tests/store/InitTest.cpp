#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/storage/Database.h"
#include "platform/storage/Storage.h"

#include "data/CourseLogDayData.h"
#include "data/SentenceLogData.h"
#include "data/StudentData.h"
#include "manager/DataManager.h"
#include "manager/StateManager.h"
#include "manager/UiManager.h"

using namespace app;

namespace {
QStringList columnsOf(const QString& path, const QString& table) {
    platform::Database db(path);
    QStringList names;
    for (const QVariantMap& row : db.run("SELECT name FROM pragma_table_info(?)", {table}).rows)
        names << row.value("name").toString();
    return names;
}
int countOf(const QString& path, const QString& table) {
    platform::Database db(path, platform::Database::Mode::ReadOnly);
    db.setBusyTimeout(DataManager::kBusyTimeoutMs);  // the store's worker may be checkpointing its log
    return db.run("SELECT COUNT(*) AS n FROM " + table).rows.value(0).value("n").toInt();
}
}  // namespace

class InitTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Storage::setRoot(_dir.path());
        UiManager::setEdition(Edition::Primary);
        StateManager::resetForLaunch();
        platform::setLogSink([this](const QString& line) { _log << line; });
    }
    void TearDown() override {
        platform::setLogSink(nullptr);
        UiManager::setEdition(Edition::Primary);
    }

    // Puts a database built from a fixture script where init expects the stored file.
    void storeFixture(const QString& fixture) {
        QFile script(QStringLiteral(ORVANE_FIXTURES_DIR "/store/") + fixture);
        ASSERT_TRUE(script.open(QIODevice::ReadOnly));
        platform::Database db(DataManager::databasePath(), platform::Database::Mode::ReadWriteCreate);
        ASSERT_TRUE(db.runScript(QString::fromUtf8(script.readAll())).ok);
    }

    QTemporaryDir _dir;
    QStringList _log;
};

TEST_F(InitTest, FirstRunCopiesTheEditionsDatabaseAndMakesTheFolders) {
    struct Case {
        Edition edition;
        const char* file;
    } cases[] = {{Edition::Primary, "data_primary.db"}, {Edition::Senior, "data.db"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir root;
        platform::Storage::setRoot(root.path());
        UiManager::setEdition(c.edition);
        ASSERT_TRUE(DataManager::init());
        EXPECT_EQ(DataManager::databasePath(), platform::Storage::storagePath(c.file));
        EXPECT_TRUE(platform::Storage::isDirectory(platform::Storage::storagePath("resource")));
        EXPECT_TRUE(platform::Storage::isDirectory(platform::Storage::storagePath("record")));
        // The seeded rows, in the held connection's write-ahead mode.
        for (const char* table : {"book", "unit", "area"}) {
            EXPECT_EQ(countOf(DataManager::databasePath(), table),
                      countOf(platform::Storage::installPath(c.file), table));
        }
        EXPECT_TRUE(columnsOf(DataManager::databasePath(), "student").contains("isSync"));
        // Nothing but the database itself lies beside it once the held connection is let go: the
        // copy went through a renamed temporary.
        DataManager::close();
        EXPECT_EQ(platform::Storage::list(platform::Storage::storageDir()),
                  (QStringList{c.file, "record", "resource"}));
    }
}

TEST_F(InitTest, SecondRunKeepsTheStoredDatabaseAndFolders) {
    ASSERT_TRUE(DataManager::init());
    Student student;
    student.id = 7;
    StudentData().loginStudent(student);
    ASSERT_TRUE(platform::Storage::writeAll(platform::Storage::storagePath("record/1-2-3-4-5.wav"), "RIFF"));

    ASSERT_TRUE(DataManager::init());
    EXPECT_TRUE(StudentData().hasStudent());
    EXPECT_TRUE(platform::Storage::exists(platform::Storage::storagePath("record/1-2-3-4-5.wav")));
}

TEST_F(InitTest, MissingSeededFileFailsWithoutLeavingADatabase) {
    platform::Storage::setInstallDir(_dir.path() + "/nowhere");
    EXPECT_FALSE(DataManager::init());
    platform::Storage::setInstallDir(QStringLiteral(ORVANE_INSTALL_DIR));
    EXPECT_FALSE(platform::Storage::exists(DataManager::databasePath()));
}

TEST_F(InitTest, MigrationAddsIsSyncToAnOldSchemaOnce) {
    DataManager::init();  // picks the file name and makes the folders
    DataManager::close();
    platform::Storage::removeFile(DataManager::databasePath());
    storeFixture("old_schema.sql");

    ASSERT_TRUE(DataManager::init());
    EXPECT_EQ(columnsOf(DataManager::databasePath(), "student").count("isSync"), 1);
    EXPECT_EQ(StudentData().getStudent()->value("id").toInt(), 7);  // the stored pupil stays signed in
    StateManager::studentId = 7;
    EXPECT_FALSE(StudentData::getIsSyncUpdateStudent());  // the old row reads false until marked
    EXPECT_EQ(StudentData::isSyncUpdateStudent(1), 1);
    EXPECT_TRUE(StudentData::getIsSyncUpdateStudent());

    ASSERT_TRUE(DataManager::init());
    EXPECT_EQ(columnsOf(DataManager::databasePath(), "student").count("isSync"), 1);
    EXPECT_EQ(StudentData().getStudent()->value("realname").toString(), "小明");
}

TEST_F(InitTest, MigrationGivesTheStoredPupilTheirLogsAndRecordingsOnce) {
    DataManager::init();
    DataManager::close();
    platform::Storage::removeFile(DataManager::databasePath());
    storeFixture("old_logs.sql");
    const QString record = platform::Storage::storagePath("record/");
    ASSERT_TRUE(platform::Storage::writeAll(record + "12-81-1-101-1011.wav", "RIFF"));

    ASSERT_TRUE(DataManager::init());
    for (const char* table : {"sentence_log", "course_log", "course_log_day", "unit_log"}) {
        SCOPED_TRACE(table);
        EXPECT_TRUE(columnsOf(DataManager::databasePath(), table).contains("studentId"));
        const Rows owners =
            DataManager::execute(QStringLiteral("SELECT DISTINCT studentId FROM %1").arg(table))
                .data.value_or(Rows());
        if (QByteArray(table) != "unit_log") {
            ASSERT_EQ(owners.size(), 1);
        }
        for (const Row& row : owners) EXPECT_EQ(row.value("studentId").toInt(), 7);
    }
    EXPECT_EQ(StudentData().getStudent()->value("id").toInt(), 7);
    StateManager::studentId = 7;
    const auto day = CourseLogDayData().getCourseLogDayDate(81);
    ASSERT_TRUE(day.has_value());
    EXPECT_EQ(SentenceLogData().getSentenceLog(1011)->value("score").toInt(), 85);
    EXPECT_EQ(platform::Storage::list(record), QStringList{"7-12-81-1-101-1011.wav"});

    // Another pupil's row of the same sentence is a row of its own.
    StateManager::studentId = 8;
    EXPECT_FALSE(SentenceLogData().getSentenceLog(1011).has_value());
    SentenceLog other;
    other.courseId = 101;
    other.sentenceId = 1011;
    other.score = 40;
    EXPECT_GT(SentenceLogData().addSentenceLog(other), 0);
    StateManager::studentId = 7;
    EXPECT_EQ(SentenceLogData().getSentenceLog(1011)->value("score").toInt(), 85);

    ASSERT_TRUE(DataManager::init());  // nothing left to migrate
    EXPECT_EQ(DataManager::execute("SELECT COUNT(*) AS n FROM sentence_log").data->first().value("n").toInt(),
              2);
    EXPECT_EQ(platform::Storage::list(record), QStringList{"7-12-81-1-101-1011.wav"});
}

TEST_F(InitTest, DamagedFileIsNotTakenForAnOldSchema) {
    DataManager::init();
    DataManager::close();
    const QByteArray garbage(4096, 'x');
    ASSERT_TRUE(platform::Storage::writeAll(DataManager::databasePath(), garbage));
    _log.clear();
    EXPECT_FALSE(DataManager::init());
    EXPECT_EQ(platform::Storage::readAll(DataManager::databasePath()), garbage);
    EXPECT_TRUE(_log.filter("ALTER TABLE").isEmpty());
}

TEST_F(InitTest, LockedFileIsLeftForTheNextLaunch) {
    DataManager::init();
    DataManager::close();
    platform::Storage::removeFile(DataManager::databasePath());
    storeFixture("old_schema.sql");
    {
        platform::Database holder(DataManager::databasePath());
        ASSERT_TRUE(holder.run("BEGIN EXCLUSIVE").ok);
        ASSERT_TRUE(holder.run("UPDATE student SET realname = ? WHERE id = ?", {"锁", 7}).ok);
        _log.clear();
        EXPECT_FALSE(DataManager::init());
        EXPECT_TRUE(_log.filter("ALTER TABLE").isEmpty());
        ASSERT_TRUE(holder.run("ROLLBACK").ok);
    }
    EXPECT_FALSE(columnsOf(DataManager::databasePath(), "student").contains("isSync"));
    ASSERT_TRUE(DataManager::init());
    EXPECT_TRUE(columnsOf(DataManager::databasePath(), "student").contains("isSync"));
}
