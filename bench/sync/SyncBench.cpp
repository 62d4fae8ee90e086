// One whole synchronisation of many unsent practice-log rows against the loopback gateway: the
// download and merge, then the upload and the stamping of every sent row. The 5000 ms pause between
// the phases is stepped over on a manual clock; everything else runs for real.
//   bench_sync [rows] [rounds]   (default 10000 rows, 3 rounds)

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "platform/log/Log.h"
#include "platform/storage/Database.h"
#include "platform/storage/Storage.h"
#include "platform/time/ManualClock.h"
#include "platform/time/RealClock.h"

#include "controller/Synchronization.h"
#include "data/SentenceLogData.h"
#include "event/ServiceEvent.h"
#include "events/Messager.h"
#include "manager/DataManager.h"
#include "manager/ServiceManager.h"
#include "manager/StateManager.h"
#include "net/GatewayProcess.h"

using namespace app;

namespace {

bool pumpUntil(const std::function<bool()>& done, int rounds = 120000) {
    for (int i = 0; i < rounds && !done(); ++i) {
        QCoreApplication::processEvents();
        if (!done()) QThread::usleep(200);
    }
    return done();
}

// Unsent rows in all four logs, most of them sentences, as a pupil's device collects them.
bool fillLogs(int rows) {
    platform::Database db(DataManager::databasePath());
    if (!db.isOpen() || !db.runScript("BEGIN").ok) return false;
    const qint64 time = 1767225000;
    for (int i = 0; i < rows; ++i) {
        const int kind = i % 20;
        QVariantList values;
        if (kind < 14) {
            db.run(
                "INSERT INTO sentence_log (courseId, sentenceId, listen, record, score, createTime) "
                "VALUES (?, ?, 2, 1, ?, ?)",
                {i / 20, i, i % 101, time + i % 500});
        } else if (kind < 17) {
            db.run(
                "INSERT INTO course_log (curriculumId, bookId, unitId, courseId, progress, listen, record, "
                "score, bestScore, createTime) VALUES (12, 86, ?, ?, 40, 3, 2, 70, 80, ?)",
                {i / 100, i, time + i % 500});
        } else if (kind < 19) {
            db.run(
                "INSERT INTO course_log_day (curriculumId, bookId, unitId, courseId, courseName, coursePage, "
                "listen, record, score, createTime) VALUES (12, 86, ?, ?, 'Lesson', '3', 3, 2, 70, ?)",
                {i / 100, i, time + i % 500});
        } else {
            db.run(
                "INSERT INTO unit_log (curriculumId, bookId, unitId, progress, score, createTime) "
                "VALUES (12, 86, ?, 30, 70, ?)",
                {i, time + i % 500});
        }
    }
    return db.runScript("COMMIT").ok;
}

int registerPupil(const QString& name) {
    int id = -1;
    BusListeners bus;
    bus.listen(ServiceEvent::REGISTER_COMPLETE, [&](const BusEvent& e) {
        id = StateManager::toInt(e.data.toMap().value("results").toMap().value("id"));
    });
    ServiceManager::register_(name, "benchpass1");
    pumpUntil([] { return ServiceManager::openCallCount() == 0; });
    return id;
}

int unsentLeft() {
    const StatementResult result = DataManager::execute(
        "SELECT (SELECT COUNT(*) FROM sentence_log WHERE syncTime = 0) + (SELECT COUNT(*) FROM course_log "
        "WHERE syncTime = 0) + (SELECT COUNT(*) FROM course_log_day WHERE syncTime = 0) + (SELECT COUNT(*) "
        "FROM unit_log WHERE syncTime = 0) AS n");
    return result.data ? result.data->first().value("n").toInt() : -1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    platform::RealClock wall;  // measures; the installed clock only steps the pause
    auto manual = std::make_unique<platform::ManualClock>();
    platform::ManualClock* clock = manual.get();
    platform::Clock::install(std::move(manual));
    QStringList popups;
    platform::setLogSink([&](const QString& line) {
        if (line.startsWith("popup: ")) popups << line.mid(7);
    });

    GatewayProcess gateway;
    if (!gateway.isRunning()) {
        std::fprintf(stderr, "the gateway did not start: %s\n", gateway.errors().toUtf8().constData());
        return 1;
    }
    ServiceManager::setGatewayHost(gateway.baseUrl());

    std::printf("unsent rows: %d, rounds: %d\n", rows, rounds);
    std::printf("%-6s %14s %14s %10s %8s\n", "round", "download ms", "upload ms", "total ms", "unsent");
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir dir;
        platform::Storage::setRoot(dir.path());
        StateManager::resetForLaunch();
        if (!DataManager::init() || !fillLogs(rows)) return 1;
        StateManager::studentId = registerPupil(QStringLiteral("bench%1x").arg(round, 3, 10, QChar('0')));
        if (StateManager::studentId <= 0) return 1;
        popups.clear();

        const std::int64_t start = wall.nowMs();
        Synchronization::start(nullptr);
        if (!pumpUntil([] { return ServiceManager::openCallCount() == 0; })) return 1;
        const std::int64_t downloaded = wall.nowMs();
        clock->advance(Synchronization::UPLOAD_DELAY_MS);
        const std::int64_t uploadStart = wall.nowMs();
        if (!pumpUntil([] { return Synchronization::runningCount() == 0; })) return 1;
        const std::int64_t done = wall.nowMs();

        if (popups.value(1) != QStringLiteral("数据同步成功！")) {
            std::fprintf(stderr, "round %d ended with %s\n", round, popups.join(" / ").toUtf8().constData());
            return 1;
        }
        const std::int64_t download = downloaded - start;
        const std::int64_t upload = done - uploadStart;
        std::printf("%-6d %14lld %14lld %10lld %8d\n", round, static_cast<long long>(download),
                    static_cast<long long>(upload), static_cast<long long>(download + upload), unsentLeft());
    }
    platform::setLogSink(nullptr);
    platform::Clock::install(nullptr);
    return 0;
}
