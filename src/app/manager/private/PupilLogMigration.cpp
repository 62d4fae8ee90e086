#include "manager/private/PupilLogMigration.h"

#include <QDir>
#include <QStringList>

#include "platform/storage/Database.h"
#include "platform/storage/Storage.h"

#include "util/Util.h"

namespace app::migration {

namespace {
const QStringList kLogTables = {QStringLiteral("sentence_log"), QStringLiteral("course_log"),
                                QStringLiteral("course_log_day"), QStringLiteral("unit_log")};
const QString kPupilColumn = QStringLiteral("studentId");

QStringList columnsOf(platform::Database& db, const QString& table, bool* ok) {
    const platform::QueryResult found = db.run("SELECT name FROM pragma_table_info(?)", {table});
    *ok = found.ok;
    QStringList names;
    for (const QVariantMap& row : found.rows) names << row.value("name").toString();
    return names;
}

QString quoted(const QString& identifier) {
    QString text = identifier;
    return '"' + text.replace('"', QStringLiteral("\"\"")) + '"';
}

bool run(platform::Database& db, const QString& sql, const QVariantList& values = {}) {
    const platform::QueryResult result = db.run(sql, values);
    if (!result.ok) debug("DataManager: migration: " + result.error + " in " + sql);
    return result.ok;
}

// The table and its indexes as the seeded database declares them.
bool rebuild(platform::Database& db, platform::Database& seeded, const QString& table,
             const QStringList& oldColumns, int studentId) {
    const platform::QueryResult schema = seeded.run(
        "SELECT type, name, sql FROM sqlite_master WHERE tbl_name = ? AND sql IS NOT NULL "
        "ORDER BY type = 'index'",
        {table});
    if (!schema.ok || schema.rows.isEmpty() || schema.rows.first().value("type") != QStringLiteral("table")) {
        debug("DataManager: migration: the seeded database has no table " + table);
        return false;
    }
    const QString old = table + QStringLiteral("_beforePupils");
    if (!oldColumns.isEmpty() && !run(db, "ALTER TABLE " + quoted(table) + " RENAME TO " + quoted(old)))
        return false;
    for (const QVariantMap& item : schema.rows) {
        if (item.value("type") == QStringLiteral("index") &&
            !run(db, "DROP INDEX IF EXISTS " + quoted(item.value("name").toString())))
            return false;
        if (!run(db, item.value("sql").toString())) return false;
    }
    if (oldColumns.isEmpty()) return true;  // a table the old schema lacked starts empty

    bool ok = false;
    const QStringList newColumns = columnsOf(db, table, &ok);
    QStringList kept;
    for (const QString& column : oldColumns)
        if (newColumns.contains(column)) kept << quoted(column);
    const QString list = kept.join(QStringLiteral(", "));
    return ok &&
           run(db,
               "INSERT INTO " + quoted(table) + " (" + kPupilColumn + ", " + list + ") SELECT ?, " + list +
                   " FROM " + quoted(old),
               {studentId}) &&
           run(db, "DROP TABLE " + quoted(old));
}

// "c-b-u-x-y.wav" names no pupil; the pupil's own is "<id>-c-b-u-x-y.wav".
void renameRecordings(const QString& recordDir, int studentId) {
    const QDir dir(recordDir);
    for (const QString& name : dir.entryList({QStringLiteral("*.wav")}, QDir::Files)) {
        if (name.count('-') != 4) continue;
        const QString target = QString::number(studentId) + '-' + name;
        if (!platform::Storage::rename(dir.filePath(name), dir.filePath(target)))
            debug("DataManager: migration: cannot rename the recording " + name);
    }
}
}  // namespace

bool giveLogsToPupil(platform::Database& db, const QString& seeded, int studentId, const QString& recordDir) {
    QStringList stale;
    QList<QStringList> staleColumns;
    for (const QString& table : kLogTables) {
        bool ok = false;
        const QStringList columns = columnsOf(db, table, &ok);
        if (!ok) return false;
        if (columns.contains(kPupilColumn)) continue;
        stale << table;
        staleColumns << columns;
    }
    if (stale.isEmpty()) return true;

    platform::Database source(seeded, platform::Database::Mode::ReadOnly);
    if (!source.isOpen()) {
        debug("DataManager: migration: cannot open " + seeded + ": " + source.openError());
        return false;
    }
    if (!run(db, QStringLiteral("BEGIN IMMEDIATE"))) return false;
    for (qsizetype i = 0; i < stale.size(); ++i) {
        if (!rebuild(db, source, stale[i], staleColumns[i], studentId)) {
            run(db, QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    if (!run(db, QStringLiteral("COMMIT"))) return false;
    renameRecordings(recordDir, studentId);
    return true;
}

}  // namespace app::migration
