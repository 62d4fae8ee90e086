#pragma once

#include <QString>
#include <QVariantList>
#include <algorithm>
#include <cstdint>
#include <optional>

#include "manager/DataManager.h"
#include "manager/StateManager.h"

namespace app::store {

// The shapes the data-access classes give their statements' results in. A failed statement has been
// logged by execute; it reads as no row, and writes report -1.

inline std::optional<Rows> rows(const QString& sql, const QVariantList& values = {}) {
    return DataManager::execute(sql, values).data;
}

inline std::optional<Row> firstRow(const QString& sql, const QVariantList& values = {}) {
    std::optional<Rows> found = rows(sql, values);
    if (!found) return std::nullopt;
    return found->first();
}

inline std::int64_t insertedId(const SqlStatement& statement) {
    const StatementResult result = DataManager::execute(statement);
    return result.ok ? result.lastInsertRowID : -1;
}

// For an INSERT ... RETURNING rowid: the id of the row inserted or updated.
inline std::int64_t returnedId(const SqlStatement& statement) {
    const StatementResult result = DataManager::execute(statement);
    if (!result.ok || !result.data) return -1;
    return result.data->first().value("rowid").toLongLong();
}

inline int changedRows(const SqlStatement& statement) {
    const StatementResult result = DataManager::execute(statement);
    return result.ok ? result.rowsAffected : -1;
}

// A log record's change as practice writes it: when the device's clock is behind the server's
// stamp, the new createTime would not pass syncTime and the change would never count as unsent.
// The stamp then moves just below the change, so createTime keeps the device's time. A record that
// sets syncTime itself is written as it is.
template <class LogRecord>
SqlStatement practised(SqlStatement update, const LogRecord& log) {
    if (DataManager::isUnset(log.createTime) || !DataManager::isUnset(log.syncTime)) return update;
    update.text += QStringLiteral(", syncTime = CASE WHEN syncTime >= ? THEN ? - 1 ELSE syncTime END");
    const QVariant time = QVariant::fromValue<qlonglong>(log.createTime);
    update.values << time << time;
    return update;
}

// Appends a condition with its values to a built UPDATE.
inline SqlStatement where(SqlStatement statement, const QString& condition, const QVariantList& values) {
    statement.text += " WHERE " + condition;
    statement.values += values;
    return statement;
}

inline QString unsentRows(const QString& table) {
    return "SELECT * FROM " + table + " WHERE syncTime = 0 OR createTime > syncTime";
}

// Practice logs belong to a pupil: every read and write of them is the signed-in pupil's, the
// placeholder student's (0) while nobody is.
inline int pupilId() {
    return std::max(StateManager::studentId, 0);
}
inline QVariant pupil() {
    return pupilId();
}
template <class Log>
Log ownLog(Log log) {
    log.studentId = pupilId();
    return log;
}
// A pupil's unsent rows of a log, for a flow that holds its own connection and pupil id.
inline SqlStatement unsentRowsOf(const QString& table, int studentId) {
    return {"SELECT * FROM " + table + " WHERE studentId = ? AND (syncTime = 0 OR createTime > syncTime)",
            {std::max(studentId, 0)}};
}
inline std::optional<Rows> unsentLogRows(const QString& table) {
    const SqlStatement statement = unsentRowsOf(table, StateManager::studentId);
    return rows(statement.text, statement.values);
}

}  // namespace app::store
