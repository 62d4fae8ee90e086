#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "model/RecordFields.h"

namespace app {

// A record of table unit: a unit of the seeded catalogue. -1 and an absent text mean "not set" to the
// statement builders.
struct Unit {
    int id = -1;
    int bookId = -1;
    std::optional<QString> name;
    std::optional<QString> page;
    std::int64_t createTime = -1;
    std::int64_t syncTime = -1;

    static const RecordFields<Unit>& fields();
};

}  // namespace app
