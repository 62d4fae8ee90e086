#pragma once

#include <QString>
#include <QVariantList>
#include <cstdint>
#include <optional>

#include "manager/DataManager.h"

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

}  // namespace app::store
