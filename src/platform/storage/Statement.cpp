#include "platform/storage/Statement.h"

#include <QByteArray>

#include <sqlite3.h>

namespace platform {

Statement::Statement(sqlite3* db, const QString& sql) : _db(db) {
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(_db, text.constData(), static_cast<int>(text.size()), &_stmt, &tail) !=
        SQLITE_OK) {
        sqlite3_finalize(_stmt);
        _stmt = nullptr;
        return;
    }
    if (tail != nullptr) _tail = QString::fromUtf8(tail, text.constData() + text.size() - tail);
}

Statement::~Statement() {
    sqlite3_finalize(_stmt);
}

int Statement::parameterCount() const {
    return _stmt ? sqlite3_bind_parameter_count(_stmt) : 0;
}

bool Statement::bind(int index, const QVariant& value) {
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(_stmt, index);
    } else {
        switch (value.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
            case QMetaType::UShort:
                rc = sqlite3_bind_int64(_stmt, index, value.toLongLong());
                break;
            case QMetaType::ULong:
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(_stmt, index, static_cast<sqlite3_int64>(value.toULongLong()));
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(_stmt, index, value.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                rc = sqlite3_bind_blob64(_stmt, index, bytes.constData(),
                                         static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray text = value.toString().toUtf8();
                rc = sqlite3_bind_text64(_stmt, index, text.constData(),
                                         static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT,
                                         SQLITE_UTF8);
                break;
            }
        }
    }
    return rc == SQLITE_OK;
}

Statement::Step Statement::step() {
    switch (sqlite3_step(_stmt)) {
        case SQLITE_ROW:
            return Step::Row;
        case SQLITE_DONE:
            return Step::Done;
        default:
            return Step::Error;
    }
}

void Statement::reset() {
    sqlite3_reset(_stmt);
    sqlite3_clear_bindings(_stmt);
}

int Statement::columnCount() const {
    return sqlite3_column_count(_stmt);
}

QString Statement::columnName(int index) const {
    return QString::fromUtf8(sqlite3_column_name(_stmt, index));
}

QVariant Statement::column(int index) const {
    switch (sqlite3_column_type(_stmt, index)) {
        case SQLITE_INTEGER:
            return QVariant(static_cast<qlonglong>(sqlite3_column_int64(_stmt, index)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(_stmt, index));
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, index));
            return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(_stmt, index)));
        }
        case SQLITE_BLOB: {
            const auto* data = static_cast<const char*>(sqlite3_column_blob(_stmt, index));
            return QVariant(QByteArray(data, sqlite3_column_bytes(_stmt, index)));
        }
        default:
            return QVariant();
    }
}

}  // namespace platform
