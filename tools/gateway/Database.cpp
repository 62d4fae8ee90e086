#include "Database.h"

#include <sqlite3.h>

#include "platform/log/Log.h"

namespace gateway {

using platform::AmfValue;

namespace {
bool bindAll(sqlite3_stmt* statement, const std::vector<AmfValue>& params) {
    for (std::size_t i = 0; i < params.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        const AmfValue& value = params[i];
        int rc = SQLITE_OK;
        switch (value.type()) {
            case AmfValue::Type::Integer:
            case AmfValue::Type::Bool:
                rc = sqlite3_bind_int64(statement, index, value.toInt());
                break;
            case AmfValue::Type::Double:
                rc = sqlite3_bind_double(statement, index, value.toDouble());
                break;
            case AmfValue::Type::String: {
                const QByteArray utf8 = value.toString().toUtf8();
                rc =
                    sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
                break;
            }
            case AmfValue::Type::ByteArray: {
                const QByteArray bytes = value.toByteArray();
                rc = sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()),
                                       SQLITE_TRANSIENT);
                break;
            }
            default:
                rc = sqlite3_bind_null(statement, index);
                break;
        }
        if (rc != SQLITE_OK) return false;
    }
    return true;
}
}  // namespace

Database::Database(const QString& path) {
    if (sqlite3_open(path.toUtf8().constData(), &_db) != SQLITE_OK) {
        platform::log(
            QStringLiteral("gateway: cannot open %1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(_db))));
        sqlite3_close(_db);
        _db = nullptr;
    }
}

Database::~Database() {
    if (_db) sqlite3_close(_db);
}

bool Database::script(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    platform::log(QStringLiteral("gateway: SQL failed: %1").arg(QString::fromUtf8(error)));
    sqlite3_free(error);
    return false;
}

std::optional<AmfValue> Database::query(const char* sql, const std::vector<AmfValue>& params) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr) != SQLITE_OK || !bindAll(statement, params)) {
        platform::log(QStringLiteral("gateway: SQL failed: %1").arg(QString::fromUtf8(sqlite3_errmsg(_db))));
        sqlite3_finalize(statement);
        return std::nullopt;
    }
    AmfValue rows = AmfValue::array();
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        AmfValue row = AmfValue::object();
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            const QString name = QString::fromUtf8(sqlite3_column_name(statement, column));
            switch (sqlite3_column_type(statement, column)) {
                case SQLITE_INTEGER:
                    row.insert(name, sqlite3_column_int64(statement, column));
                    break;
                case SQLITE_FLOAT:
                    row.insert(name, sqlite3_column_double(statement, column));
                    break;
                case SQLITE_TEXT:
                    row.insert(name, QString::fromUtf8(reinterpret_cast<const char*>(
                                                           sqlite3_column_text(statement, column)),
                                                       sqlite3_column_bytes(statement, column)));
                    break;
                case SQLITE_BLOB:
                    row.insert(name, AmfValue::byteArray(QByteArray(
                                         static_cast<const char*>(sqlite3_column_blob(statement, column)),
                                         sqlite3_column_bytes(statement, column))));
                    break;
                default:
                    break;  // NULL: the member is absent
            }
        }
        rows.append(row);
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        platform::log(QStringLiteral("gateway: SQL failed: %1").arg(QString::fromUtf8(sqlite3_errmsg(_db))));
        return std::nullopt;
    }
    return rows;
}

bool Database::run(const char* sql, const std::vector<AmfValue>& params) {
    return query(sql, params).has_value();
}

std::int64_t Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(_db);
}

int Database::changes() const {
    return sqlite3_changes(_db);
}

}  // namespace gateway
