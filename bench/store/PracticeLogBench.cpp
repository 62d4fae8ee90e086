// Writes and then reads practice-log rows the way the app does (a connection opened and closed for every
// statement) and, beside it, the same statements on one connection held open. Prints both and the ratio.
//   bench_store [rows]   (default 10000)

#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "platform/log/Log.h"
#include "platform/storage/Database.h"
#include "platform/storage/Storage.h"
#include "platform/time/Clock.h"

#include "data/SentenceLogData.h"
#include "manager/DataManager.h"

using namespace app;

namespace {
SentenceLog row(int i) {
    SentenceLog log;
    log.courseId = i / 20;
    log.sentenceId = i;
    log.listen = 1;
    log.record = 1;
    log.score = i % 101;
    log.createTime = 1767225600 + i;
    return log;
}

double elapsedMs(const std::function<void()>& work) {
    const std::int64_t start = platform::Clock::instance().nowMs();
    work();
    return static_cast<double>(platform::Clock::instance().nowMs() - start);
}

bool freshDatabase(QTemporaryDir& dir) {
    platform::Storage::setRoot(dir.path());
    return DataManager::init();
}
}  // namespace

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::atoi(argv[1]) : 10000;
    platform::setLogSink([](const QString&) {});  // execute logs every statement

    QTemporaryDir perStatementDir;
    QTemporaryDir heldDir;
    if (!freshDatabase(perStatementDir)) return 1;

    int found = 0;
    const double perStatementWrite = elapsedMs([&] {
        SentenceLogData data;
        for (int i = 0; i < rows; ++i) data.addSentenceLog(row(i));
    });
    const double perStatementRead = elapsedMs([&] {
        SentenceLogData data;
        for (int i = 0; i < rows; ++i) found += data.getSentenceLog(i).has_value();
    });

    if (!freshDatabase(heldDir)) return 1;
    const double heldWrite = elapsedMs([&] {
        platform::Database db(DataManager::databasePath());
        for (int i = 0; i < rows; ++i) {
            const SqlStatement statement = DataManager::getUpsertSql(row(i), "sentenceId");
            db.run(statement.text, statement.values);
        }
    });
    const double heldRead = elapsedMs([&] {
        platform::Database db(DataManager::databasePath());
        for (int i = 0; i < rows; ++i)
            found += !db.run("SELECT * FROM sentence_log WHERE sentenceId = ?", {i}).rows.isEmpty();
    });

    std::printf("practice-log rows: %d (found %d of %d on reading)\n", rows, found, 2 * rows);
    std::printf("%-28s %12s %12s\n", "", "write ms", "read ms");
    std::printf("%-28s %12.0f %12.0f\n", "connection per statement", perStatementWrite, perStatementRead);
    std::printf("%-28s %12.0f %12.0f\n", "one connection held open", heldWrite, heldRead);
    std::printf("%-28s %12.1f %12.1f\n", "ratio (per statement/held)",
                perStatementWrite / std::max(heldWrite, 1.0), perStatementRead / std::max(heldRead, 1.0));
    std::printf("per row: %.3f / %.3f ms written, %.3f / %.3f ms read\n", perStatementWrite / rows,
                heldWrite / rows, perStatementRead / rows, heldRead / rows);
    return 0;
}
