#pragma once

#include <cstdint>
#include <optional>

#include "manager/StatementResult.h"
#include "model/Unit.h"

namespace app {

// The seeded unit table.
class UnitData final {
public:
    std::optional<Row> getUnit(int unitId);
    // The book's units by id, each with its unit_log progress, score and createTime (absent without one).
    std::optional<Rows> getUnitList(int bookId);
    std::int64_t addUnit(const Unit& unit);
    int updateUnit(const Unit& unit);
    std::optional<Rows> getUnitListSync();
};

}  // namespace app
