#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <cstdint>
#include <memory>
#include <QHash>

struct sqlite3;

namespace platform {
class Statement;
}

namespace platform {

// What one statement gave back. Rows are keyed by column name; a NULL column holds an invalid QVariant.
struct QueryResult {
    bool ok = false;
    QString error;
    QList<QVariantMap> rows;
    std::int64_t lastInsertId = 0;
    int changes = 0;
};

// One SQLite connection, closed when the object goes. Values reach SQL only as bound parameters.
class Database final {
public:
    enum class Mode { ReadWrite, ReadWriteCreate, ReadOnly };

    explicit Database(const QString& path, Mode mode = Mode::ReadWrite);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool isOpen() const { return _db != nullptr; }
    QString openError() const { return _openError; }

    // Prepares the one statement of sql, binds values to its "?" parameters in order, steps it to the end.
    // The connection keeps its compiled statements, so a flow that runs one text many times compiles it once.
    QueryResult run(const QString& sql, const QVariantList& values = {});
    // Runs a script of several statements that take no values (schemas, fixtures).
    QueryResult runScript(const QString& script);

    // Wait up to ms for another connection's lock instead of failing at once.
    void setBusyTimeout(int ms);

private:
    QString errorText() const;
    Statement* prepared(const QString& sql, QString* error);

    sqlite3* _db = nullptr;
    QString _openError;
    QHash<QString, std::shared_ptr<Statement>> _statements;
};

}  // namespace platform
