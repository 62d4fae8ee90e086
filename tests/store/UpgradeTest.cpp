#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/storage/Database.h"
#include "platform/storage/Storage.h"

#include "data/StudentData.h"
#include "manager/DataManager.h"
#include "manager/StateManager.h"
#include "manager/UiManager.h"
#include "manager/private/PupilLogMigration.h"

using namespace app;

namespace {

constexpr int kPupil = 7;
constexpr int kRecordings = 30;
constexpr int kKilled = 9;  // the exit code of a launch ended at its kill point

// The rows of old_logs.sql per log table, all of them the stored pupil's once upgraded.
const std::pair<const char*, int> kLogRows[] = {
    {"sentence_log", 1}, {"course_log", 1}, {"course_log_day", 1}, {"unit_log", 0}};

QString recordingName(int i) {
    return QStringLiteral("12-81-1-101-%1.wav").arg(1000 + i);
}

// How the stored file looks before the launch.
enum class Start {
    BeforePupils,     // written before the logs carried their pupil
    HalfUpgraded,     // an earlier version added isLogin and stopped before it set it
    RenamesStranded,  // an earlier version upgraded, then stopped during its renames
};

}  // namespace

class UpgradeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_dir.isValid());
        platform::Storage::setRoot(_dir.path());
        UiManager::setEdition(Edition::Primary);
        StateManager::resetForLaunch();
        platform::setLogSink([](const QString&) {});
    }
    void TearDown() override {
        migration::afterStep = nullptr;
        platform::setLogSink(nullptr);
        StateManager::resetForLaunch();
    }

    // A fresh storage folder holding the starting file and the pupil's recordings under their old
    // names; no connection is held, as at a launch.
    void prepare(Start start) {
        ASSERT_TRUE(_root.emplace().isValid());
        platform::Storage::setRoot(_root->path());
        ASSERT_TRUE(DataManager::init());  // picks the file name and makes the folders
        DataManager::close();
        const QString path = DataManager::databasePath();
        if (start == Start::RenamesStranded) {
            platform::Database db(path);
            ASSERT_TRUE(db.runScript("DROP TABLE recording_rename; "
                                     "INSERT INTO student (id, username, isLogin) VALUES (7, 'pupil7', 1); "
                                     "INSERT INTO sentence_log (studentId, courseId, sentenceId, score) "
                                     "VALUES (7, 101, 1011, 85); PRAGMA journal_mode = DELETE;")
                            .ok);
        } else {
            ASSERT_TRUE(platform::Storage::removeFile(path));
            QFile script(QStringLiteral(ORVANE_FIXTURES_DIR "/store/old_logs.sql"));
            ASSERT_TRUE(script.open(QIODevice::ReadOnly));
            platform::Database db(path, platform::Database::Mode::ReadWriteCreate);
            ASSERT_TRUE(db.runScript(QString::fromUtf8(script.readAll())).ok);
            if (start == Start::HalfUpgraded) {
                ASSERT_TRUE(db.runScript("ALTER TABLE student ADD COLUMN isLogin Boolean").ok);
            }
        }
        for (int i = 0; i < kRecordings; ++i)
            ASSERT_TRUE(platform::Storage::writeAll(record(recordingName(i)), "RIFF"));
    }

    static QString record(const QString& name) { return platform::Storage::storagePath("record/" + name); }

    static int count(const QString& sql) {
        const StatementResult result = DataManager::execute(sql);
        return result.data ? result.data->first().value("n").toInt() : -1;
    }

    // Every recording under the pupil's name, every log row the pupil's, the pupil signed in.
    void expectUpgraded(Start start) {
        for (int i = 0; i < kRecordings; ++i) {
            EXPECT_TRUE(platform::Storage::exists(record(QStringLiteral("7-") + recordingName(i)))) << i;
            EXPECT_FALSE(platform::Storage::exists(record(recordingName(i)))) << i;
        }
        EXPECT_EQ(count("SELECT COUNT(*) AS n FROM recording_rename"), 0);
        for (const auto& [table, rows] : kLogRows) {
            SCOPED_TRACE(table);
            const int expected =
                start == Start::RenamesStranded ? (QByteArray(table) == "sentence_log") : rows;
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE studentId = 7").arg(table)),
                      expected);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE studentId <> 7").arg(table)),
                      0);
        }
        const std::optional<Row> student = StudentData().getStudent();
        ASSERT_TRUE(student.has_value());
        EXPECT_EQ(student->value("id").toInt(), kPupil);
        EXPECT_EQ(student->value("isLogin").toInt(), 1);
    }

    QTemporaryDir _dir;
    std::optional<QTemporaryDir> _root;
};

struct KillCase {
    const char* name;
    Start start;
    const char* step;  // where the launch is killed; nullptr: it is not
};

class UpgradeKillTest : public UpgradeTest, public ::testing::WithParamInterface<KillCase> {};

// A launch killed at any step of the upgrade or during the renames: the next launch ends with every
// recording under its new name and the stored pupil owning every row, still signed in.
TEST_P(UpgradeKillTest, TheNextLaunchFinishesTheUpgrade) {
    const KillCase& c = GetParam();
    prepare(c.start);
    if (c.step) {
        const QString step = QString::fromLatin1(c.step);
        EXPECT_EXIT(
            {
                migration::afterStep = [step](const QString& done) {
                    if (done == step) std::_Exit(kKilled);
                };
                DataManager::init();
                std::_Exit(1);  // the kill point was never reached
            },
            ::testing::ExitedWithCode(kKilled), "");
    }
    ASSERT_TRUE(DataManager::init());
    expectUpgraded(c.start);
    // A further launch changes nothing.
    ASSERT_TRUE(DataManager::init());
    expectUpgraded(c.start);
}

INSTANTIATE_TEST_SUITE_P(
    KillPoints, UpgradeKillTest,
    ::testing::Values(KillCase{"NotKilled", Start::BeforePupils, nullptr},
                      KillCase{"AfterBegin", Start::BeforePupils, "begin"},
                      KillCase{"AfterIsSync", Start::BeforePupils, "isSync"},
                      KillCase{"AfterIsLogin", Start::BeforePupils, "isLogin"},
                      KillCase{"AfterRenameJournal", Start::BeforePupils, "journal"},
                      KillCase{"AfterSignedIn", Start::BeforePupils, "signed in"},
                      KillCase{"AfterSentenceLog", Start::BeforePupils, "rebuilt sentence_log"},
                      KillCase{"AfterCourseLog", Start::BeforePupils, "rebuilt course_log"},
                      KillCase{"AfterCourseLogDay", Start::BeforePupils, "rebuilt course_log_day"},
                      KillCase{"AfterUnitLog", Start::BeforePupils, "rebuilt unit_log"},
                      KillCase{"AfterRenamesRecorded", Start::BeforePupils, "renames recorded"},
                      KillCase{"AfterCommit", Start::BeforePupils, "commit"},
                      KillCase{"AfterFirstRename", Start::BeforePupils, "renamed 1"},
                      KillCase{"DuringRenames", Start::BeforePupils, "renamed 17"},
                      KillCase{"AfterLastRename", Start::BeforePupils, "renamed 30"},
                      KillCase{"HalfUpgradedByAnEarlierVersion", Start::HalfUpgraded, nullptr},
                      KillCase{"HalfUpgradedThenKilledDuringRenames", Start::HalfUpgraded, "renamed 5"},
                      KillCase{"RenamesStrandedByAnEarlierVersion", Start::RenamesStranded, nullptr},
                      KillCase{"RenamesStrandedThenKilledAgain", Start::RenamesStranded, "renamed 10"}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed upgrade (a full disk, played by a trigger that refuses the sign-in mark) leaves the file
// as it was and renames nothing; the next launch upgrades it.
TEST_F(UpgradeTest, AFailedUpgradeChangesNothingAndIsTriedAgain) {
    prepare(Start::BeforePupils);
    {
        platform::Database db(DataManager::databasePath());
        ASSERT_TRUE(db.runScript("CREATE TRIGGER refuse BEFORE UPDATE ON student "
                                 "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                        .ok);
    }
    EXPECT_FALSE(DataManager::init());
    {
        platform::Database db(DataManager::databasePath());
        QStringList columns;
        for (const QVariantMap& row : db.run("SELECT name FROM pragma_table_info('student')").rows)
            columns << row.value("name").toString();
        EXPECT_FALSE(columns.contains("isLogin"));
        EXPECT_FALSE(db.run("SELECT studentId FROM sentence_log").ok);
        EXPECT_FALSE(db.run("SELECT * FROM recording_rename").ok);
        ASSERT_TRUE(db.runScript("DROP TRIGGER refuse").ok);
    }
    EXPECT_TRUE(platform::Storage::exists(record(recordingName(0))));
    ASSERT_TRUE(DataManager::init());
    expectUpgraded(Start::BeforePupils);
}
