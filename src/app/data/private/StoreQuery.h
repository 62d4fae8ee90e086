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
