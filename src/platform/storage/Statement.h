#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// A prepared statement of one connection, finalised when the object goes.
class Statement final {
public:
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool isValid() const { return _stmt != nullptr; }
    // Text after the first statement; a caller that expects one statement refuses a non-blank tail.
    QString tail() const { return _tail; }
    int parameterCount() const;
    bool bind(int index, const QVariant& value);  // index from 1

    enum class Step { Row, Done, Error };
    Step step();
    // Ready to run again with new values, keeping the compiled statement.
    void reset();
    int columnCount() const;
    QString columnName(int index) const;
    QVariant column(int index) const;

private:
    sqlite3* _db;
    sqlite3_stmt* _stmt = nullptr;
    QString _tail;
};

}  // namespace platform
