#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

#include "manager/SqlStatement.h"
#include "manager/StatementResult.h"
#include "model/CourseLog.h"
#include "model/CourseLogDay.h"
#include "model/SentenceLog.h"
#include "model/UnitLog.h"

namespace platform {
class Database;
}

namespace app {

using LogRecord = std::variant<SentenceLog, CourseLog, CourseLogDay, UnitLog>;

// The single entry to the local database and the storage folders. Holds one connection for the
// application thread from init on, its statements compiled once and kept; a worker's flow of many
// statements opens a connection of its own (connect) and runs them inside one transaction.
class DataManager final {
public:
    DataManager() = delete;

    // Copies the edition's seeded database on the first run or upgrades a stored one, prepares the
    // storage folders, finishes any renames an upgrade left, and opens the held connection. False
    // (logged) when the store cannot be used: then nothing has been written and the next launch tries
    // again.
    static bool init();
    // Lets go of the held connection (before the file is replaced); the next statement opens it again.
    static void close();

    // Now on the service's clock, in whole seconds: the device's time moved by the offset learned from
    // the last synchronisation's answer. Practice writes its createTime by it, so the merge compares
    // the service's stamps with times of the same clock whatever the device's clock says.
    static std::int64_t serviceTime();
    // The service's time as an answer just gave it; the offset holds from now on and across launches.
    static void learnServiceTime(std::int64_t serviceNow);

    static QString storeDir();
    static QString appDir();
    // The working copy of the database in the storage folder.
    static QString databasePath();
    static QString databaseName();

    // How long a connection waits for another's lock before its statement fails.
    static constexpr int kBusyTimeoutMs = 5000;
    // A connection to the working database in WAL mode with synchronous=NORMAL, or nothing and the reason.
    // Logs nothing, so a worker thread may open one, given the path taken on the application thread.
    static std::unique_ptr<platform::Database> connect(const QString& path, QString* error);

    // Runs one statement with its values bound to the "?" parameters, on the held connection. On the
    // application thread only; elsewhere it falls back to a connection of its own.
    static StatementResult execute(const QString& sql, const QVariantList& values = {});
    static StatementResult execute(const SqlStatement& statement) {
        return execute(statement.text, statement.values);
    }

    // INSERT and UPDATE (without condition) of a record's set fields: -1 and absent texts are left out,
    // and so is a text that reads as -1; 0 and the empty text are written.
    template <class Record>
    static SqlStatement getInsertSql(const Record& record) {
        return insertSql(Record::fields().table, setFields(record));
    }
    template <class Record>
    static SqlStatement getUpdateSql(const Record& record) {
        return updateSql(Record::fields().table, setFields(record));
    }
    // The INSERT of a record whose key column is unique; a row already holding the key takes the record's
    // set fields instead, when the condition (on the row's columns and "excluded.") holds or none is
    // given. The statement returns the row's id as "rowid".
    template <class Record>
    static SqlStatement getUpsertSql(const Record& record, const QString& keyColumn,
                                     const QString& onlyWhen = {}) {
        return upsertSql(Record::fields().table, setFields(record), keyColumn, onlyWhen);
    }

    // A log record from a server row, for the four log tables; nothing for any other table. Integers take
    // the row's number (0 when missing or not a number), texts stay unset when missing.
    static std::optional<LogRecord> objectToModel(const QVariantMap& row, const QString& table);

    // The folder "resource/" under storage, with its slash; the arguments never change it.
    static QString getResourceDir(int unitId = -1, const std::optional<QList<QVariantMap>>& unitList = {});
    // "curriculum_<c>_book_<b>_exercise_unit_<u>" from the current study position.
    static QString getUnitResourceDir(int unitId);
    static void copyResourceDir(int position);
    // Opens the first screen from the shared state.
    static void checkStudentInfoStatus();
    // Adds a column to a table when it is missing; table, column and type come from the code. `added`
    // tells whether the column was missing.
    static bool insertDataToDB(const QString& table, const QString& column, const QString& type,
                               bool* added = nullptr);

    static bool isUnset(int value) { return value == -1; }
    static bool isUnset(std::int64_t value) { return value == -1; }
    static bool isUnset(const std::optional<QString>& value);

private:
    using Fields = QList<std::pair<QString, QVariant>>;

    template <class Record>
    static Fields setFields(const Record& record) {
        Fields fields;
        for (const auto& field : Record::fields().fields) {
            if (field.integer && !isUnset(record.*field.integer)) {
                fields.append({field.name, record.*field.integer});
            } else if (field.time && !isUnset(record.*field.time)) {
                fields.append({field.name, QVariant::fromValue<qlonglong>(record.*field.time)});
            } else if (field.text && !isUnset(record.*field.text)) {
                fields.append({field.name, *(record.*field.text)});
            }
        }
        return fields;
    }

    static platform::Database* held(QString* error);
    // Now and then, the held connection's log copied into the file on a worker.
    static void checkpointLater();
    static SqlStatement insertSql(const QString& table, const Fields& fields);
    static SqlStatement updateSql(const QString& table, const Fields& fields);
    static SqlStatement upsertSql(const QString& table, const Fields& fields, const QString& keyColumn,
                                  const QString& onlyWhen);

    static inline QString _databaseName;
    static inline std::int64_t _serviceOffset = 0;  // seconds the service's clock is ahead of the device's
};

}  // namespace app
