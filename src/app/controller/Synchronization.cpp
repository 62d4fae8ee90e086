#include "controller/Synchronization.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "platform/storage/Database.h"

#include "ane/Network.h"
#include "controller/ControllerBase.h"
#include "controller/SyncMerge.h"
#include "data/CourseLogDayData.h"
#include "data/StudentData.h"
#include "data/private/StoreQuery.h"
#include "event/ServiceEvent.h"
#include "manager/DataManager.h"
#include "manager/PopupManager.h"
#include "manager/StateManager.h"
#include "manager/UiManager.h"
#include "util/Util.h"

namespace app {

namespace {

using sync::LogTable;
using sync::logTables;
using sync::number;

QString jsonLine(const QVariantList& rows) {
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(rows)).toJson(QJsonDocument::Compact));
}

std::vector<std::unique_ptr<Synchronization>>& running() {
    static std::vector<std::unique_ptr<Synchronization>> list;
    return list;
}

}  // namespace

void Synchronization::start(platform::DisplayObject* syncIcon) {
    debug(QStringLiteral("synchronize"));
    if (!Network::isConnected()) {
        PopupManager::netWorkPopup();
        return;
    }
    if (StateManager::studentId <= 0) {
        UiManager::isSyncBtnLogin = true;
        PopupManager::showLoginPopup();
        return;
    }
    running().push_back(std::unique_ptr<Synchronization>(new Synchronization(syncIcon)));
    running().back()->begin();
}

int Synchronization::runningCount() {
    return static_cast<int>(running().size());
}

Synchronization::Synchronization(platform::DisplayObject* syncIcon) : _syncSprite(syncIcon) {}

Synchronization::~Synchronization() {
    if (_call != 0) ServiceManager::closeCall(_call);
}

void Synchronization::begin() {
    if (auto* icon = _syncSprite.get()) icon->setTouchable(false);
    _intervalId.startAnimation(SPIN_INTERVAL_MS, [this] {
        if (auto* icon = _syncSprite.get()) icon->setRotation(icon->rotation() + SPIN_STEP);
    });
    _bus.listen(ServiceEvent::SYNCHRONIZE_COMPLETE, [this](const BusEvent& e) { onSynchronizeComplete(e); });
    _call = ServiceManager::synchronize(
        StateManager::studentId, StateManager::syncTime, [this](const QString& why) {
            refused(ServiceEvent::SYNCHRONIZE_COMPLETE, Ending::DownloadFailure, why);
        });
    PopupManager::showLoadingPopup();
    timerOut.start(PHASE_TIMEOUT_MS, [this] {
        // The abandoned call is closed, so a late answer cannot reach a later synchronisation.
        _bus.unlisten(ServiceEvent::SYNCHRONIZE_COMPLETE);
        end(Ending::DownloadTimeout);
    });
}

// The service turned the phase's call away (a package over its size limit): no answer is coming,
// so the phase fails now rather than by its guard.
void Synchronization::refused(const QString& answerType, Ending ending, const QString& why) {
    _bus.unlisten(answerType);
    timerOut.stop();
    _call = 0;
    debug("synchronize: the service refused the call: " + why);
    end(ending);
}

void Synchronization::onSynchronizeComplete(const BusEvent& event) {
    _bus.unlisten(ServiceEvent::SYNCHRONIZE_COMPLETE);
    timerOut.stop();
    _call = 0;
    const QVariantMap answer = event.data.toMap();
    if (!ServiceManager::isSuccess(answer)) {
        end(Ending::DownloadFailure);
        return;
    }
    const QVariantMap results = answer.value("results").toMap();
    _remarkList = sync::rowsOf(results.value("remarks"));
    if (platform::isVerbose())
        trace("student : " +
              QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(results.value("student").toMap()))
                                    .toJson(QJsonDocument::Compact)));
    // The merge runs on a worker with a connection of its own, so the spinner keeps turning.
    // The worker lets go of the answer itself: freeing a large one takes longer than a frame.
    _worker.run<MergeOutcome>(
        [path = DataManager::databasePath(), results = QVariantMap(results),
         studentId = StateManager::studentId]() mutable {
            const QVariantMap answer = std::exchange(results, {});
            return mergeDownload(path, answer, studentId);
        },
        [this](MergeOutcome outcome) { onMerged(std::move(outcome)); });
}

void Synchronization::onMerged(MergeOutcome outcome) {
    if (!outcome.ok) {
        // Nothing of the merge stays: the stamp does not advance past rows the device never wrote.
        debug("synchronize: merge failed: " + outcome.error);
        end(Ending::DownloadFailure);
        return;
    }
    trace(QStringLiteral("synchronize: %1 server rows merged").arg(outcome.written));
    _data = std::move(outcome.package);
    _pause.start(UPLOAD_DELAY_MS, [this] { upload(); });
}

void Synchronization::upload() {
    // Rows become JSON only for a verbose log; otherwise the line carries their count.
    for (const LogTable& t : logTables()) {
        const QVariant rows = _data.value(t.member);
        trace(t.member + " : " +
              (platform::isVerbose() ? jsonLine(rows.toList())
                                     : QString::number(rows.toList().size()) + " rows"));
    }
    timerOut.start(PHASE_TIMEOUT_MS, [this] {
        _bus.unlisten(ServiceEvent::SYNCHRONIZE_UP_COMPLETE);
        end(Ending::UploadTimeout);
    });
    _bus.listen(ServiceEvent::SYNCHRONIZE_UP_COMPLETE,
                [this](const BusEvent& e) { onSynchronizeUpComplete(e); });
    _call = ServiceManager::synchronizeUp(StateManager::studentId, _data, [this](const QString& why) {
        refused(ServiceEvent::SYNCHRONIZE_UP_COMPLETE, Ending::UploadFailure, why);
    });
}

void Synchronization::onSynchronizeUpComplete(const BusEvent& event) {
    _bus.unlisten(ServiceEvent::SYNCHRONIZE_UP_COMPLETE);
    timerOut.stop();
    _call = 0;
    const QVariantMap answer = event.data.toMap();
    if (!ServiceManager::isSuccess(answer)) {
        end(Ending::UploadFailure);
        return;
    }
    updateSyncTime(number(answer.value("results").toMap().value("syncTime")));
}

// The stamps of the sent rows, the student's stamp and the remarks, in one transaction on the
// worker: a large upload has more rows to stamp than a frame has time for.
void Synchronization::updateSyncTime(std::int64_t syncTime) {
    Student student;
    student.id = StateManager::studentId;
    student.syncTime = syncTime;
    std::vector<SqlStatement> then{
        store::where(DataManager::getUpdateSql(student), "id = ?", {StateManager::studentId})};
    // A remark for a course and day without a row changes nothing.
    for (const Row& remark : _remarkList) {
        CourseLogDay record;
        record.courseId = StateManager::toInt(remark.value("courseId"));
        record.createTime = number(remark.value("createTime"));
        record.remark = StateManager::toInt(remark.value("remark"));
        then.push_back(CourseLogDayData::remarkSql(record));
    }
    // The worker lets go of the package too.
    _worker.run<QString>(
        [path = DataManager::databasePath(), package = std::exchange(_data, {}), then = std::move(then),
         studentId = StateManager::studentId, syncTime]() mutable {
            const QVariantMap sent = std::exchange(package, {});
            return stampSent(path, sent, then, studentId, syncTime);
        },
        [this, syncTime](QString error) {
            if (!error.isEmpty()) {
                debug("synchronize: stamping failed: " + error);
                end(Ending::UploadFailure);
                return;
            }
            StateManager::syncTime = static_cast<int>(syncTime);
            end(Ending::UploadSuccess);
        });
}

void Synchronization::end(Ending ending) {
    _intervalId.stop();
    if (auto* icon = _syncSprite.get()) {
        icon->setRotation(0);
        icon->setTouchable(true);
    }
    PopupManager::hideLoadingPopup();
    switch (ending) {
        case Ending::DownloadTimeout:
        case Ending::UploadTimeout:
            PopupManager::showSynchronizeOutTimePopup();
            break;
        case Ending::DownloadFailure:
            PopupManager::showSynchronizeFailurePopup();
            break;
        case Ending::UploadFailure:
            PopupManager::showSynchronizeFailurePopup();
            ControllerBase::isSynchronize = false;
            if (setPracticeSyncState) setPracticeSyncState(true);
            break;
        case Ending::UploadSuccess:
            PopupManager::showSynchronizeSuccessPopup();
            ControllerBase::isSynchronize = true;
            if (setPracticeSyncState) setPracticeSyncState(false);
            StudentData::isSyncUpdateStudent(0);
            Messager::getInstance().dispatchEvent(ServiceEvent(ServiceEvent::SYNC));
            break;
    }
    if (_call != 0) {
        ServiceManager::closeCall(_call);
        _call = 0;
    }
    // An upload that was not stamped still holds its package.
    if (!_data.isEmpty()) platform::releaseOnWorker(std::exchange(_data, {}));
    // Nothing touches this object after end(): every caller returns right after it.
    auto& list = running();
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& s) { return s.get() == this; });
    if (it == list.end()) return;
    std::unique_ptr<Synchronization> self = std::move(*it);
    list.erase(it);
}

}  // namespace app
