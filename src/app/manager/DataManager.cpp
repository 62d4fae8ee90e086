#include "manager/DataManager.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

#include "platform/storage/Database.h"
#include "platform/storage/Storage.h"

#include "manager/ScreenManager.h"
#include "manager/StateManager.h"
#include "manager/UiManager.h"
#include "util/Util.h"

namespace app {

namespace {
const QString kResourceFolder = QStringLiteral("resource/");
const QString kRecordFolder = QStringLiteral("record/");
constexpr int kBusyTimeoutMs = 5000;

QString quoted(const QString& identifier) {
    QString text = identifier;
    return '"' + text.replace('"', QStringLiteral("\"\"")) + '"';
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

void makeFolder(const QString& name) {
    const QString path = platform::Storage::storagePath(name);
    if (platform::Storage::isDirectory(path)) return;
    if (!platform::Storage::makeDirs(path)) {
        debug("DataManager: cannot create " + path);
        return;
    }
    platform::Storage::excludeFromBackup(path);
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

bool DataManager::init() {
    _databaseName = UiManager::isOrvaneAPP() ? "data.db" : "data_primary.db";
    makeFolder(kResourceFolder);
    makeFolder(kRecordFolder);

    const QString stored = databasePath();
    if (!platform::Storage::exists(stored)) {
        // The copy goes to a temporary file that is renamed into place, so a broken copy never looks seeded.
        const QString seeded = platform::Storage::installPath(_databaseName);
        if (!platform::Storage::copyFile(seeded, stored)) {
            debug("DataManager: cannot copy " + seeded + " to " + stored);
            return false;
        }
        return true;
    }
    return insertDataToDB("student", "isSync", "Boolean") && migrateToPupils();
}

// A database from before the device kept a row per pupil: its one student is the signed-in one.
bool DataManager::migrateToPupils() {
    bool added = false;
    if (!insertDataToDB("student", "isLogin", "Boolean", &added)) return false;
    return !added || execute("UPDATE student SET isLogin = 1 WHERE id > 0").ok;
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
    static const QRegularExpression plainType(QStringLiteral("^[A-Za-z][A-Za-z0-9 ]*$"));
    if (!plainType.match(type).hasMatch()) {
        debug("DataManager: refused column type " + type);
        return false;
    }
    platform::Database db(databasePath());
    if (!db.isOpen()) {
        debug("DataManager: cannot open " + databasePath() + ": " + db.openError());
        return false;
    }
    // Look the column up instead of selecting it: a locked or damaged file fails here, and is not taken
    // for an old schema.
    const platform::QueryResult columns = db.run("SELECT name FROM pragma_table_info(?)", {table});
    if (!columns.ok) {
        debug("DataManager: cannot read the columns of " + table + ": " + columns.error);
        return false;
    }
    if (columns.rows.isEmpty()) {
        debug("DataManager: no table " + table);
        return false;
    }
    for (const QVariantMap& row : columns.rows) {
        if (row.value("name").toString().compare(column, Qt::CaseInsensitive) == 0) return true;
    }
    const QString sql = "ALTER TABLE " + quoted(table) + " ADD COLUMN " + quoted(column) + ' ' + type;
    trace(sql);
    const platform::QueryResult altered = db.run(sql);
    if (!altered.ok) {
        debug("DataManager: " + altered.error);
        return false;
    }
    if (added) *added = true;
    return true;
}

StatementResult DataManager::execute(const QString& sql, const QVariantList& values) {
    trace(sql);
    StatementResult result;
    std::unique_ptr<platform::Database> db = connect(databasePath(), &result.error);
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
