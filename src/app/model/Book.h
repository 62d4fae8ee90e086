#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "model/RecordFields.h"

namespace app {

// A record of table book: a book of the seeded catalogue. -1 and an absent text mean "not set" to the
// statement builders.
struct Book {
    int id = -1;
    int curriculumId = -1;
    std::optional<QString> name;
    std::int64_t createTime = -1;
    std::int64_t syncTime = -1;

    static const RecordFields<Book>& fields();
};

}  // namespace app
