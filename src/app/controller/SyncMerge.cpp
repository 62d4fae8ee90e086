// The synchronisation's work on the database, each phase's on a connection of its own inside one
// transaction: the download phase's linear merge of each log with the server's rows and the writes
// it decides, and the upload phase's stamping of the sent rows. Nothing here touches application
// state or the log, so it runs on a worker thread.

#include "controller/SyncMerge.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "platform/storage/Database.h"

#include "controller/Synchronization.h"
#include "data/CourseLogDayData.h"
#include "data/private/StoreQuery.h"
#include "manager/DataManager.h"
#include "model/Student.h"

namespace app {

namespace sync {

const std::vector<LogTable>& logTables() {
    static const std::vector<LogTable> tables = {
        {"course_log", "courseId", "courseLog", false},
        {"course_log_day", "courseId", "courseLogDay", true},
        {"sentence_log", "sentenceId", "sentenceLog", false},
        {"unit_log", "unitId", "unitLog", false},
    };
    return tables;
}

std::int64_t number(const QVariant& value) {
    bool ok = false;
    const double n = value.toDouble(&ok);
    return ok && std::isfinite(n) && std::abs(n) < 9.0e18 ? static_cast<std::int64_t>(std::trunc(n)) : 0;
}

Rows rowsOf(const QVariant& list) {
    Rows rows;
    const QVariantList items = list.toList();
    rows.reserve(items.size());
    for (const QVariant& item : items) rows.append(item.toMap());
    return rows;
}

}  // namespace sync

using namespace sync;

namespace {

QVariant wide(std::int64_t value) {
    return QVariant::fromValue<qlonglong>(value);
}

// A day row's key: its course and the start of its local day.
struct DayKey {
    std::int64_t courseId;
    std::int64_t day;
    bool operator==(const DayKey&) const = default;
};
size_t qHash(const DayKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.courseId, key.day);
}
DayKey dayKey(const Row& row) {
    return {number(row.value("courseId")),
            CourseLogDayData::dayWindow(number(row.value("createTime"))).first};
}

// The index of the first row of each key, built once per list.
template <class Key, class KeyOf>
QHash<Key, qsizetype> firstOfEachKey(const Rows& rows, KeyOf keyOf) {
    QHash<Key, qsizetype> first;
    first.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Key key = keyOf(rows[i]);
        if (!first.contains(key)) first.insert(key, i);
    }
    return first;
}

// Two devices' rows of one course and day: the larger counts and score, the server's remark.
Row mergedDayRow(Row local, const Row& server) {
    for (const char* column : {"listen", "record", "score"}) {
        const std::int64_t larger = std::max(number(local.value(column)), number(server.value(column)));
        local.insert(column, wide(larger));
    }
    if (number(server.value("remark")) != 0) local.insert("remark", wide(number(server.value("remark"))));
    return local;
}

// work(db) on a connection of its own inside one transaction, committed when work returns true and
// otherwise rolled back; error says why it was not committed.
template <class Work>
bool inTransaction(const QString& databasePath, QString& error, Work work) {
    std::unique_ptr<platform::Database> db = DataManager::connect(databasePath, &error);
    if (!db) return false;
    if (const platform::QueryResult begin = db->run(QStringLiteral("BEGIN IMMEDIATE")); !begin.ok) {
        error = begin.error;
        return false;
    }
    if (work(*db)) {
        const platform::QueryResult commit = db->run(QStringLiteral("COMMIT"));
        if (commit.ok) return true;
        error = commit.error;
    }
    db->run(QStringLiteral("ROLLBACK"));
    return false;
}

// The merge's writes on the held connection; the first failure ends the merge.
class Writer {
public:
    // Every row it writes is the pupil's.
    Writer(platform::Database& db, int studentId) : _db(db), _studentId(studentId) {}

    bool run(const SqlStatement& statement) {
        const platform::QueryResult result = _db.run(statement.text, statement.values);
        if (!result.ok) _error = result.error;
        return result.ok;
    }
    std::optional<Row> first(const QString& sql, const QVariantList& values) {
        platform::QueryResult result = _db.run(sql, values);
        if (!result.ok) _error = result.error;
        if (!result.ok || result.rows.isEmpty()) return std::nullopt;
        return result.rows.first();
    }
    const QString& error() const { return _error; }

    // A server row of a keyed log: inserted, or written over the device's row of its key when it
    // was stamped after that row's last change and its last upload. A key never gets a second row.
    template <class Record>
    bool putKeyed(Record record, const QString& key) {
        record.studentId = _studentId;
        return run(DataManager::getUpsertSql(
            record, "studentId, " + key,
            QStringLiteral("excluded.syncTime > createTime AND excluded.syncTime > syncTime")));
    }

    // A server day row: the same rule, with the course and local day for a key.
    bool putDay(CourseLogDay record) {
        record.studentId = _studentId;
        const auto [from, to] = CourseLogDayData::dayWindow(record.createTime);
        const std::optional<Row> local = first(
            QStringLiteral("SELECT rowid AS rowid, createTime, syncTime FROM course_log_day "
                           "WHERE studentId = ? AND courseId = ? AND createTime BETWEEN ? AND ? LIMIT 1"),
            {_studentId, record.courseId, wide(from), wide(to)});
        if (!_error.isEmpty()) return false;
        if (!local) return run(DataManager::getInsertSql(record));
        if (record.syncTime <= number(local->value("createTime")) ||
            record.syncTime <= number(local->value("syncTime")))
            return true;
        return run(store::where(DataManager::getUpdateSql(record), "rowid = ?", {local->value("rowid")}));
    }

    // The device's day row takes the merged counts, score and remark; its times stay, so it is
    // still unsent until the upload stamps it.
    bool putMergedDay(const Row& merged) {
        const auto [from, to] = CourseLogDayData::dayWindow(number(merged.value("createTime")));
        return run({QStringLiteral("UPDATE course_log_day SET listen = ?, record = ?, score = ?, remark = ? "
                                   "WHERE studentId = ? AND courseId = ? AND createTime BETWEEN ? AND ?"),
                    {merged.value("listen"), merged.value("record"), merged.value("score"),
                     merged.value("remark"), _studentId, merged.value("courseId"), wide(from), wide(to)}});
    }

private:
    platform::Database& _db;
    int _studentId;
    QString _error;
};

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

bool putServerRow(Writer& writer, const LogTable& t, const Row& serverRow) {
    std::optional<LogRecord> record = DataManager::objectToModel(serverRow, t.table);
    if (!record) return true;
    return std::visit(Overloaded{
                          [&](const CourseLogDay& r) { return writer.putDay(r); },
                          [&](const auto& r) { return writer.putKeyed(r, t.key); },
                      },
                      *record);
}

bool applyServerRows(Writer& writer, const LogTable& t, const Synchronization::MergeLists& lists) {
    for (const Row& serverRow : lists.localInsertList)
        if (!putServerRow(writer, t, serverRow)) return false;
    for (const Row& row : lists.localUpdateList)
        if (!(t.byDay ? writer.putMergedDay(row) : putServerRow(writer, t, row))) return false;
    return true;
}

bool writeStudentCounters(Writer& writer, const QVariant& student, int studentId) {
    if (!student.isValid() || student.isNull()) return true;
    const QVariantMap counters = student.toMap();
    Student record;
    record.id = studentId;
    record.goldCount = static_cast<int>(number(counters.value("goldCount")));
    record.goldWeek = static_cast<int>(number(counters.value("goldWeek")));
    record.likeCount = static_cast<int>(number(counters.value("likeCount")));
    record.likeWeek = static_cast<int>(number(counters.value("likeWeek")));
    return writer.run(store::where(DataManager::getUpdateSql(record), "id = ?", {studentId}));
}

}  // namespace

Synchronization::MergeLists Synchronization::parseData(const Rows& local, const Rows& server,
                                                       const QString& key) {
    MergeLists lists;
    auto keyOf = [&](const Row& row) { return number(row.value(key)); };
    const auto serverFirst = firstOfEachKey<std::int64_t>(server, keyOf);
    const auto localFirst = firstOfEachKey<std::int64_t>(local, keyOf);
    for (const Row& l : local) {
        const auto s = serverFirst.constFind(keyOf(l));
        if (s == serverFirst.constEnd())
            lists.remoteInsertList.append(l);
        else if (number(l.value("createTime")) > number(server[*s].value("syncTime")))
            lists.remoteUpdateList.append(l);
    }
    for (const Row& s : server) {
        const auto l = localFirst.constFind(keyOf(s));
        if (l == localFirst.constEnd())
            lists.localInsertList.append(s);
        else if (number(s.value("syncTime")) > number(local[*l].value("createTime")))
            lists.localUpdateList.append(s);
    }
    return lists;
}

Synchronization::MergeLists Synchronization::parseDayData(const Rows& local, const Rows& server) {
    MergeLists lists;
    const auto serverFirst = firstOfEachKey<DayKey>(server, dayKey);
    const auto localFirst = firstOfEachKey<DayKey>(local, dayKey);
    for (const Row& l : local) {
        const auto s = serverFirst.constFind(dayKey(l));
        if (s == serverFirst.constEnd()) {
            lists.remoteInsertList.append(l);
        } else {
            // Both devices practised the course that day: the device keeps the merged row and sends
            // it, so it does not stay unsent and the server ends with both devices' practice.
            const Row merged = mergedDayRow(l, server[*s]);
            lists.localUpdateList.append(merged);
            lists.remoteUpdateList.append(merged);
        }
    }
    for (const Row& s : server)
        if (!localFirst.contains(dayKey(s))) lists.localInsertList.append(s);
    return lists;
}

bool Synchronization::isSameDay(std::int64_t first, std::int64_t second) {
    const auto [from, to] = CourseLogDayData::dayWindow(first);
    return second >= from && second <= to;
}

Synchronization::MergeOutcome Synchronization::mergeDownload(const QString& databasePath,
                                                             const QVariantMap& results, int studentId) {
    MergeOutcome outcome;
    outcome.ok = inTransaction(databasePath, outcome.error, [&](platform::Database& db) {
        // Every table's unsent rows are read before anything is written.
        std::vector<Rows> local;
        for (const LogTable& t : logTables()) {
            const SqlStatement unsent = store::unsentRowsOf(t.table, studentId);
            platform::QueryResult rows = db.run(unsent.text, unsent.values);
            if (!rows.ok) {
                outcome.error = rows.error;
                return false;
            }
            local.push_back(std::move(rows.rows));
        }

        Writer writer(db, std::max(studentId, 0));
        auto failed = [&] {
            outcome.error = writer.error();
            return false;
        };
        for (std::size_t i = 0; i < logTables().size(); ++i) {
            const LogTable& t = logTables()[i];
            const Rows server = rowsOf(results.value(t.table));
            const MergeLists lists =
                t.byDay ? parseDayData(local[i], server) : parseData(local[i], server, t.key);
            if (!applyServerRows(writer, t, lists)) return failed();
            outcome.written += lists.localInsertList.size() + lists.localUpdateList.size();

            QVariantList sent;
            sent.reserve(lists.remoteInsertList.size() + lists.remoteUpdateList.size());
            for (const Row& row : lists.remoteInsertList) sent.append(row);
            for (const Row& row : lists.remoteUpdateList) sent.append(row);
            outcome.package.insert(t.member, sent);
        }
        if (!writeStudentCounters(writer, results.value("student"), studentId)) return failed();
        return true;
    });
    return outcome;
}

QString Synchronization::stampSent(const QString& databasePath, const QVariantMap& package,
                                   const std::vector<SqlStatement>& then, int studentId,
                                   std::int64_t syncTime) {
    QString error;
    inTransaction(databasePath, error, [&](platform::Database& db) {
        Writer writer(db, studentId);
        // A row the pupil changed since it was read keeps its new createTime and stays unsent. A
        // stamp never lies below the row's createTime, so a device clock ahead of the server's does
        // not leave a sent row unsent. A few thousand rows go per statement.
        constexpr qsizetype kRowsPerStatement = 5000;
        for (const LogTable& t : logTables()) {
            const QVariantList sent = package.value(t.member).toList();
            for (qsizetype from = 0; from < sent.size(); from += kRowsPerStatement) {
                const qsizetype count = std::min(kRowsPerStatement, sent.size() - from);
                QVariantList values{wide(syncTime), studentId};
                for (qsizetype i = from; i < from + count; ++i) {
                    const Row row = sent[i].toMap();
                    values << row.value(t.key) << wide(number(row.value("createTime")));
                }
                QString pairs = QStringLiteral("(?, ?)");
                pairs += QStringLiteral(", (?, ?)").repeated(count - 1);
                const QString sql =
                    QStringLiteral(
                        "UPDATE %1 SET syncTime = MAX(?, createTime) WHERE studentId = ? AND (%2, "
                        "createTime) IN (VALUES %3)")
                        .arg(t.table, t.key, pairs);
                if (!writer.run({sql, values})) {
                    error = writer.error();
                    return false;
                }
            }
        }
        for (const SqlStatement& statement : then) {
            if (!writer.run(statement)) {
                error = writer.error();
                return false;
            }
        }
        return true;
    });
    return error;
}

}  // namespace app
