#include "manager/DataManager.h"

#include <QStringList>
#include <QThread>
#include <atomic>
#include <cmath>

#include "platform/storage/Database.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/Storage.h"
#include "platform/work/BackgroundTask.h"

#include "manager/ScreenManager.h"
#include "manager/StateManager.h"
#include "manager/UiManager.h"
#include "manager/private/PupilLogMigration.h"
#include "util/Util.h"

namespace app {

namespace {
const QString kResourceFolder = QStringLiteral("resource/");
const QString kRecordFolder = QStringLiteral("record/");
// The device's offset from the service's clock, learned by each synchronisation.
const QString kClockStore = QStringLiteral("Cookie_serviceClockOffset");
const QString kClockProperty = QStringLiteral("lastDoTestQuestinoIndex");

// Statements on the held connection between two checkpoints of its write-ahead log.
constexpr int kStatementsPerCheckpoint = 256;

// The application thread's connection, held from init until the next init or close.
struct Held {
    std::unique_ptr<platform::Database> db;
    QString path;
    QThread* thread = nullptr;  // the thread init ran on
    int statements = 0;
    std::shared_ptr<std::atomic<bool>> checkpointing = std::make_shared<std::atomic<bool>>(false);
};
Held& heldConnection() {
    static Held connection;
    return connection;
}

QString placeholders(qsizetype count) {
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i) marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

template <class Record>
Record recordFromRow(const QVariantMap& row) {
    Record record;
    for (const auto& field : Record::fields().fields) {
        const QVariant value = row.value(field.name);
        if (field.integer) {
            record.*field.integer = StateManager::toInt(value);
        } else if (field.time) {
            bool ok = false;
            const double number = value.toDouble(&ok);
            // "nan", "inf" and numbers past any time read as numbers but are none.
            ok = ok && std::isfinite(number) && std::abs(number) < 9.0e18;
            record.*field.time = ok ? static_cast<std::int64_t>(number) : 0;
        } else if (field.text && value.isValid() && !value.isNull()) {
            record.*field.text = value.toString();
        }
    }
    return record;
}

bool isSeed(const QString& path) {
    platform::Database seed(path, platform::Database::Mode::ReadOnly);
    const platform::QueryResult tables =
        seed.run("SELECT COUNT(*) AS n FROM sqlite_master WHERE type = 'table' AND name = 'student'");
    if (tables.ok && tables.rows.value(0).value("n").toInt() > 0) return true;
    debug("DataManager: the seeded database " + path +
          " cannot be read: " + (seed.isOpen() ? tables.error : seed.openError()));
    return false;
}

bool makeFolder(const QString& name) {
    const QString path = platform::Storage::storagePath(name);
    if (platform::Storage::isDirectory(path)) return true;
    if (!platform::Storage::makeDirs(path)) {
        debug("DataManager: cannot create " + path);
        return false;
    }
    platform::Storage::excludeFromBackup(path);
    return true;
}
}  // namespace

bool DataManager::isUnset(const std::optional<QString>& value) {
    if (!value) return true;
    // A text that reads as the number -1 stands for "not set" like the integer -1.
    bool ok = false;
    const double number = value->trimmed().toDouble(&ok);
    return ok && number == -1;
}

QString DataManager::databaseName() {
    if (_databaseName.isEmpty()) return UiManager::isOrvaneAPP() ? "data.db" : "data_primary.db";
    return _databaseName;
}

QString DataManager::storeDir() {
    return platform::Storage::storageDir();
}
QString DataManager::appDir() {
    return platform::Storage::installDir();
}
QString DataManager::databasePath() {
    return platform::Storage::storagePath(databaseName());
}

std::int64_t DataManager::serviceTime() {
    return getTimestamp() + _serviceOffset;
}

void DataManager::learnServiceTime(std::int64_t serviceNow) {
    const std::int64_t offset = serviceNow - getTimestamp();
    if (offset == _serviceOffset) return;
    _serviceOffset = offset;
    platform::KeyValueStore(kClockStore).setValue(kClockProperty, QVariant::fromValue<qlonglong>(offset));
}

bool DataManager::init() {
    close();
    heldConnection().thread = QThread::currentThread();
    // Read only: a launch whose store fails writes nothing.
    _serviceOffset = platform::KeyValueStore(kClockStore).value(kClockProperty).toLongLong();
    _databaseName = UiManager::isOrvaneAPP() ? "data.db" : "data_primary.db";
    const QString stored = databasePath();
    const QString seeded = platform::Storage::installPath(_databaseName);
    const QString recordDir = platform::Storage::storagePath(kRecordFolder);
    if (!platform::Storage::exists(stored)) {
        // The copy goes to a temporary file that is renamed into place, so a broken copy never looks
        // seeded. A freshly copied file has the current schema; a seed that is no database is not
        // copied, or every later launch would find it and fail.
        if (!isSeed(seeded)) return false;
        if (!platform::Storage::copyFile(seeded, stored)) {
            debug("DataManager: cannot copy " + seeded + " to " + stored);
            return false;
        }
    } else {
        QString error;
        std::unique_ptr<platform::Database> db = connect(stored, &error);
        if (!db) {
            debug("DataManager: " + error);
            return false;
        }
        if (!migration::upgrade(*db, seeded, recordDir)) return false;
    }
    if (!makeFolder(kResourceFolder) || !makeFolder(kRecordFolder)) return false;
    QString error;
    platform::Database* db = DataManager::held(&error);
    if (!db) {
        debug("DataManager: " + error);
        return false;
    }
    // Renames that a stopped launch left are finished now; what fails waits for the next start.
    migration::finishRenames(*db, recordDir);
    return true;
}

void DataManager::close() {
    Held& connection = heldConnection();
    connection.db.reset();
    connection.path.clear();
}

platform::Database* DataManager::held(QString* error) {
    Held& connection = heldConnection();
    const QString path = databasePath();
    if (connection.db && connection.path == path) return connection.db.get();
    connection.db = connect(path, error);
    connection.path = connection.db ? path : QString();
    // Its commits never copy the log into the file, which syncs the disk and can take longer than a
    // frame: a worker does that now and then (checkpointLater).
    if (connection.db) connection.db->run(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
    return connection.db.get();
}

void DataManager::checkpointLater() {
    Held& connection = heldConnection();
    if (++connection.statements < kStatementsPerCheckpoint) return;
    connection.statements = 0;
    if (connection.checkpointing->exchange(true)) return;
    platform::runDetached([path = connection.path, busy = connection.checkpointing] {
        QString error;
        // Passive: it copies what no reader still needs and never waits for the application thread.
        if (std::unique_ptr<platform::Database> db = connect(path, &error))
            db->run(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
        *busy = false;
    });
}

std::unique_ptr<platform::Database> DataManager::connect(const QString& path, QString* error) {
    auto db = std::make_unique<platform::Database>(path);
    if (!db->isOpen()) {
        *error = "cannot open " + path + ": " + db->openError();
        return nullptr;
    }
    // A writer on another connection holds the lock for a moment; wait instead of failing.
    db->setBusyTimeout(kBusyTimeoutMs);
    // The write-ahead log lets the application thread read while a worker's transaction writes; the
    // mode stays with the file, so after the first connection this only reads it back. NORMAL keeps
    // a WAL file consistent and syncs at checkpoints only.
    const platform::QueryResult mode = db->run(QStringLiteral("PRAGMA journal_mode = WAL"));
    if (!mode.ok || mode.rows.value(0).value("journal_mode").toString() != QStringLiteral("wal")) {
        *error = "no write-ahead log: " + mode.error;
        return nullptr;
    }
    if (const platform::QueryResult sync = db->run(QStringLiteral("PRAGMA synchronous = NORMAL")); !sync.ok) {
        *error = sync.error;
        return nullptr;
    }
    return db;
}

bool DataManager::insertDataToDB(const QString& table, const QString& column, const QString& type,
                                 bool* added) {
    if (added) *added = false;
    QString error;
    platform::Database* db = held(&error);
    if (!db) {
        debug("DataManager: " + error);
        return false;
    }
    return migration::addColumn(*db, table, column, type, added);
}

StatementResult DataManager::execute(const QString& sql, const QVariantList& values) {
    trace(sql);
    StatementResult result;
    std::unique_ptr<platform::Database> own;
    platform::Database* db = nullptr;
    const QThread* owner = heldConnection().thread;
    if (owner == nullptr || owner == QThread::currentThread()) {
        db = held(&result.error);
        if (db) checkpointLater();
    } else {
        // Not the application thread: the held connection is not this thread's to use.
        own = connect(databasePath(), &result.error);
        db = own.get();
    }
    if (!db) {
        debug("DataManager: " + result.error);
        return result;
    }
    platform::QueryResult answer = db->run(sql, values);
    if (!answer.ok) {
        result.error = answer.error;
        debug("DataManager: " + answer.error);
        return result;
    }
    result.ok = true;
    if (!answer.rows.isEmpty()) result.data = std::move(answer.rows);
    result.lastInsertRowID = answer.lastInsertId;
    result.rowsAffected = answer.changes;
    return result;
}

SqlStatement DataManager::insertSql(const QString& table, const Fields& fields) {
    QStringList columns;
    SqlStatement statement;
    for (const auto& [name, value] : fields) {
        columns << name;
        statement.values << value;
    }
    statement.text = "INSERT INTO " + table + " (" + columns.join(", ") + ") VALUES (" +
                     placeholders(columns.size()) + ")";
    return statement;
}

SqlStatement DataManager::updateSql(const QString& table, const Fields& fields) {
    QStringList assignments;
    SqlStatement statement;
    for (const auto& [name, value] : fields) {
        assignments << name + " = ?";
        statement.values << value;
    }
    statement.text = "UPDATE " + table + " SET " + assignments.join(", ");
    return statement;
}

SqlStatement DataManager::upsertSql(const QString& table, const Fields& fields, const QString& keyColumn,
                                    const QString& onlyWhen) {
    SqlStatement statement = insertSql(table, fields);
    QStringList assignments;
    for (const auto& field : fields) assignments << field.first + " = excluded." + field.first;
    statement.text += " ON CONFLICT(" + keyColumn + ") DO UPDATE SET " + assignments.join(", ");
    if (!onlyWhen.isEmpty()) statement.text += " WHERE " + onlyWhen;
    statement.text += " RETURNING rowid AS rowid";
    return statement;
}

std::optional<LogRecord> DataManager::objectToModel(const QVariantMap& row, const QString& table) {
    if (table == "course_log") return recordFromRow<CourseLog>(row);
    if (table == "course_log_day") return recordFromRow<CourseLogDay>(row);
    if (table == "sentence_log") return recordFromRow<SentenceLog>(row);
    if (table == "unit_log") return recordFromRow<UnitLog>(row);
    return std::nullopt;
}

QString DataManager::getResourceDir(int, const std::optional<QList<QVariantMap>>&) {
    return platform::Storage::storagePath(kResourceFolder);
}

QString DataManager::getUnitResourceDir(int unitId) {
    return QStringLiteral("curriculum_%1_book_%2_exercise_unit_%3")
        .arg(StateManager::curriculumId)
        .arg(StateManager::bookId)
        .arg(unitId + StateManager::tempUnitId);
}

void DataManager::copyResourceDir(int) {
    ScreenManager::gotoScreen("unitScreen");
}

void DataManager::checkStudentInfoStatus() {
    if (StateManager::studentId <= 0) {
        ScreenManager::gotoScreen("loginScreen");
    } else if (StateManager::hasSchool()) {
        ScreenManager::gotoScreen(StateManager::bookId > 0 ? "unitScreen" : "bookScreen");
    } else {
        ScreenManager::gotoScreen("schoolScreen");
    }
}

}  // namespace app
