#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <vector>

#include "manager/StatementResult.h"

// What the synchronisation's two phases share about the four practice logs.
namespace app::sync {

// A log table as the merge, the upload package and the stamping see it.
struct LogTable {
    QString table;   // also the download answer's list
    QString key;     // the key column; course_log_day adds the local day of createTime
    QString member;  // the upload package's list
    bool byDay = false;
};
const std::vector<LogTable>& logTables();

// Times and ids as the logs hold them; a server value may come as a double or a text.
std::int64_t number(const QVariant& value);
Rows rowsOf(const QVariant& list);

}  // namespace app::sync
