#include "platform/storage/Database.h"

#include <QByteArray>

#include <sqlite3.h>

#include "platform/storage/Statement.h"

namespace platform {

Database::Database(const QString& path, Mode mode) {
    int flags = SQLITE_OPEN_READWRITE;
    if (mode == Mode::ReadWriteCreate) flags |= SQLITE_OPEN_CREATE;
    if (mode == Mode::ReadOnly) flags = SQLITE_OPEN_READONLY;
    if (sqlite3_open_v2(path.toUtf8().constData(), &_db, flags, nullptr) != SQLITE_OK) {
        _openError = _db ? QString::fromUtf8(sqlite3_errmsg(_db)) : QStringLiteral("out of memory");
        sqlite3_close(_db);
        _db = nullptr;
    }
}

Database::~Database() {
    _statements.clear();  // finalised before the connection closes
    sqlite3_close(_db);
}

void Database::setBusyTimeout(int ms) {
    if (_db) sqlite3_busy_timeout(_db, ms);
}

QString Database::errorText() const {
    return QString::fromUtf8(sqlite3_errmsg(_db));
}

QueryResult Database::run(const QString& sql, const QVariantList& values) {
    QueryResult result;
    if (!_db) {
        result.error = _openError;
        return result;
    }
    Statement* statement = prepared(sql, &result.error);
    if (!statement) return result;
    if (statement->parameterCount() != values.size()) {
        result.error = QStringLiteral("statement takes %1 values, %2 given")
                           .arg(statement->parameterCount())
                           .arg(values.size());
        return result;
    }
    struct Reset {
        Statement* s;
        ~Reset() { s->reset(); }
    } reset{statement};
    for (int i = 0; i < values.size(); ++i) {
        if (!statement->bind(i + 1, values[i])) {
            result.error = errorText();
            return result;
        }
    }
    const int columns = statement->columnCount();
    QStringList names;
    for (int c = 0; c < columns; ++c) names << statement->columnName(c);
    for (;;) {
        Statement::Step step = statement->step();
        if (step == Statement::Step::Done) break;
        if (step == Statement::Step::Error) {
            result.error = errorText();
            result.rows.clear();
            return result;
        }
        QVariantMap row;
        for (int c = 0; c < columns; ++c) row.insert(names[c], statement->column(c));
        result.rows.append(row);
    }
    result.ok = true;
    result.lastInsertId = sqlite3_last_insert_rowid(_db);
    result.changes = sqlite3_changes(_db);
    return result;
}

Statement* Database::prepared(const QString& sql, QString* error) {
    if (auto found = _statements.constFind(sql); found != _statements.constEnd()) return found->get();
    auto statement = std::make_shared<Statement>(_db, sql);
    if (!statement->isValid()) {
        *error = errorText();
        return nullptr;
    }
    // One statement per call: anything after it would run unseen.
    if (!statement->tail().trimmed().isEmpty()) {
        *error = QStringLiteral("more than one statement");
        return nullptr;
    }
    // Flows run a handful of texts; a connection that sees many distinct ones starts afresh.
    constexpr qsizetype kKeptStatements = 64;
    if (_statements.size() >= kKeptStatements) _statements.clear();
    return _statements.insert(sql, std::move(statement))->get();
}

QueryResult Database::runScript(const QString& script) {
    QueryResult result;
    if (!_db) {
        result.error = _openError;
        return result;
    }
    char* message = nullptr;
    if (sqlite3_exec(_db, script.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        result.error = message ? QString::fromUtf8(message) : errorText();
        sqlite3_free(message);
        return result;
    }
    result.ok = true;
    result.lastInsertId = sqlite3_last_insert_rowid(_db);
    result.changes = sqlite3_changes(_db);
    return result;
}

}  // namespace platform
