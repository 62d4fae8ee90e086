#pragma once

#include <cstdint>
#include <optional>

#include "manager/StatementResult.h"
#include "model/UnitLog.h"

namespace app {

// unit_log: one row per unit (key unitId).
class UnitLogData final {
public:
    std::optional<Row> getUnitLog(int unitId);
    std::optional<Rows> getUnitLogList(int bookId);
    // Inserts the row, or writes the set fields into the unit's row when it has one already.
    std::int64_t addUnitLog(const UnitLog& log);
    int updateUnitLog(const UnitLog& log);
    std::optional<Rows> getUnitLogListSync();
};

}  // namespace app
