#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace app {

// One public field of a record type: its column name and where it lives in the record (exactly one of
// the three members is given).
template <class Record>
struct RecordField {
    QString name;
    int Record::*integer = nullptr;
    std::optional<QString> Record::*text = nullptr;
    std::int64_t Record::*time = nullptr;  // seconds since 1970, wider than an int
};

// The table a record type is stored in and its fields, for the statement builders and objectToModel.
template <class Record>
struct RecordFields {
    QString table;
    std::vector<RecordField<Record>> fields;
};

}  // namespace app
