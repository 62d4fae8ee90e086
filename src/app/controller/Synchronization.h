#pragma once

#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/display/WeakRef.h"
#include "platform/time/Clock.h"

#include "events/Messager.h"
#include "manager/ServiceManager.h"
#include "manager/StatementResult.h"

namespace app {

// One two-phase synchronisation of the practice logs: download and merge of the server's rows, a
// pause, upload of the local rows the server lacks or holds older, then the stamping of the sent
// rows. It keeps itself alive until it ends, whatever happens to the screen that started it, and
// holds that screen's sync icon weakly.
class Synchronization final {
public:
    static constexpr std::int64_t SPIN_INTERVAL_MS = 42;
    static constexpr double SPIN_STEP = 0.33;
    static constexpr std::int64_t PHASE_TIMEOUT_MS = 30000;
    static constexpr std::int64_t UPLOAD_DELAY_MS = 5000;

    enum class Ending { DownloadFailure, DownloadTimeout, UploadSuccess, UploadFailure, UploadTimeout };

    // Checks the network and the login, then starts a synchronisation spinning the icon.
    static void start(platform::DisplayObject* syncIcon);
    // Synchronisations started and not yet ended.
    static int runningCount();

    // The practice logs' pending-changes flag belongs to the practice controller, which installs
    // its setter here.
    static inline std::function<void(bool pending)> setPracticeSyncState;

    // What the merge of one table decides.
    struct MergeLists {
        Rows localInsertList;   // server rows the device lacks
        Rows localUpdateList;   // server rows newer than the device's
        Rows remoteInsertList;  // device rows the server lacks
        Rows remoteUpdateList;  // device rows newer than the server's
    };
    // Merge by a key column: local holds the device's unsent rows, server the answer's rows.
    static MergeLists parseData(const Rows& local, const Rows& server, const QString& key);
    // Merge of course_log_day: rows of one course on one local day match, whatever their times.
    static MergeLists parseDayData(const Rows& local, const Rows& server);
    // Whether second lies on the device's local calendar day of first.
    static bool isSameDay(std::int64_t first, std::int64_t second);

    ~Synchronization();
    Synchronization(const Synchronization&) = delete;
    Synchronization& operator=(const Synchronization&) = delete;

private:
    explicit Synchronization(platform::DisplayObject* syncIcon);

    void begin();
    void onSynchronizeComplete(const BusEvent& event);
    void mergeAnswer(const QVariantMap& results);
    void upload();
    void onSynchronizeUpComplete(const BusEvent& event);
    void updateSyncTime(std::int64_t syncTime);
    void updateLocalRemark();
    void end(Ending ending);

    platform::WeakRef<platform::DisplayObject> _syncSprite;
    platform::Timer _intervalId;  // the spinner
    platform::Timer timerOut;     // the running phase's guard
    platform::Timer _pause;       // between download and upload
    BusListeners _bus;
    ServiceManager::CallId _call = 0;
    QVariantMap _data;  // the upload package
    Rows _remarkList;
};

}  // namespace app
