#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/net/AmfValue.h"

struct sqlite3;

namespace gateway {

// The gateway's own SQLite file. Values always reach SQL as bound parameters.
class Database final {
public:
    explicit Database(const QString& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool isOpen() const { return _db != nullptr; }

    // Several statements without parameters (the schema).
    bool script(const char* sql);
    // One statement; its rows as records keyed by column name, NULL columns left out.
    std::optional<platform::AmfValue> query(const char* sql,
                                            const std::vector<platform::AmfValue>& params = {});
    // One statement without rows.
    bool run(const char* sql, const std::vector<platform::AmfValue>& params = {});
    std::int64_t lastInsertId() const;
    int changes() const;

private:
    sqlite3* _db = nullptr;
};

}  // namespace gateway
