#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <optional>

namespace app {

using Row = QVariantMap;  // keyed by column name; a NULL column reads as an invalid QVariant
using Rows = QList<Row>;

// The answer of DataManager::execute. A failed statement gives ok false, the database's error text and
// no rows; it has been logged already.
struct StatementResult {
    bool ok = false;
    QString error;
    std::optional<Rows> data;  // nothing when the statement gave no row
    std::int64_t lastInsertRowID = 0;
    int rowsAffected = 0;
};

}  // namespace app
