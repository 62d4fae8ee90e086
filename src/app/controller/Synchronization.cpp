#include "controller/Synchronization.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/log/Log.h"

#include "ane/Network.h"
#include "controller/ControllerBase.h"
#include "data/CourseLogData.h"
#include "data/CourseLogDayData.h"
#include "data/SentenceLogData.h"
#include "data/StudentData.h"
#include "data/UnitLogData.h"
#include "event/ServiceEvent.h"
#include "manager/DataManager.h"
#include "manager/PopupManager.h"
#include "manager/StateManager.h"
#include "manager/UiManager.h"
#include "util/Util.h"

namespace app {

namespace {

// Times and ids as the logs hold them; a server value may come as a double.
std::int64_t number(const QVariant& value) {
    bool ok = false;
    const double n = value.toDouble(&ok);
    return ok && std::isfinite(n) ? static_cast<std::int64_t>(std::trunc(n)) : 0;
}

Rows rowsOf(const QVariant& list) {
    Rows rows;
    for (const QVariant& item : list.toList()) rows.append(item.toMap());
    return rows;
}

// A log table as the merge, the package and the stamping see it.
struct LogTable {
    QString table;   // also the answer's list
    QString key;     // the key column; course_log_day adds the local day
    QString member;  // the upload package's list
};

const std::vector<LogTable>& logTables() {
    static const std::vector<LogTable> tables = {
        {"course_log", "courseId", "courseLog"},
        {"course_log_day", "courseId", "courseLogDay"},
        {"sentence_log", "sentenceId", "sentenceLog"},
        {"unit_log", "unitId", "unitLog"},
    };
    return tables;
}

Rows unsentRows(const QString& table) {
    std::optional<Rows> rows;
    if (table == "course_log")
        rows = CourseLogData().getCourseLogListSync();
    else if (table == "course_log_day")
        rows = CourseLogDayData().getCourseLogDayListSync();
    else if (table == "sentence_log")
        rows = SentenceLogData().getSentenceLogListSync();
    else if (table == "unit_log")
        rows = UnitLogData().getUnitLogListSync();
    return rows.value_or(Rows{});
}

// The device's row of a server row's key, whether it has unsent changes or not.
std::optional<Row> localRow(const LogTable& t, const Row& serverRow) {
    const int key = StateManager::toInt(serverRow.value(t.key));
    if (t.table == "course_log") return CourseLogData().getCourseLog(key);
    if (t.table == "sentence_log") return SentenceLogData().getSentenceLog(key);
    if (t.table == "unit_log") return UnitLogData().getUnitLog(key);
    const auto [first, last] = CourseLogDayData::dayWindow(number(serverRow.value("createTime")));
    StatementResult result = DataManager::execute(
        "SELECT * FROM course_log_day WHERE courseId = ? AND createTime BETWEEN ? AND ? LIMIT 1",
        {key, QVariant::fromValue<qlonglong>(first), QVariant::fromValue<qlonglong>(last)});
    if (!result.data || result.data->isEmpty()) return std::nullopt;
    return result.data->first();
}

// A server row is newer than a device row when it was stamped after the device's last change and
// after the device's own last upload.
bool isNewer(const Row& serverRow, const Row& local) {
    const std::int64_t serverTime = number(serverRow.value("syncTime"));
    return serverTime > number(local.value("createTime")) && serverTime > number(local.value("syncTime"));
}

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Inserts a server row, or writes it over the device's row of its key.
void writeServerRow(const QString& table, const Row& serverRow, bool overwrite) {
    std::optional<LogRecord> record = DataManager::objectToModel(serverRow, table);
    if (!record) return;
    std::visit(Overloaded{
                   [&](const CourseLog& r) {
                       overwrite ? void(CourseLogData().updateCourseLog(r))
                                 : void(CourseLogData().addCourseLog(r));
                   },
                   // The day row's add writes over the row of the course on the record's day.
                   [&](const CourseLogDay& r) { CourseLogDayData().addCourseLogDay(r); },
                   [&](const SentenceLog& r) {
                       overwrite ? void(SentenceLogData().updateSentenceLog(r))
                                 : void(SentenceLogData().addSentenceLog(r));
                   },
                   [&](const UnitLog& r) {
                       overwrite ? void(UnitLogData().updateUnitLog(r)) : void(UnitLogData().addUnitLog(r));
                   },
               },
               *record);
}

// Server rows the merge meant to insert may hold a key the device has already (a row without
// unsent changes, or a second server row of one key): that row is only written over when the
// server's is newer, so a key never gets a second row.
void updateLocalData(const LogTable& t, const Synchronization::MergeLists& lists) {
    for (const Row& serverRow : lists.localInsertList) {
        std::optional<Row> local = localRow(t, serverRow);
        if (!local)
            writeServerRow(t.table, serverRow, false);
        else if (isNewer(serverRow, *local))
            writeServerRow(t.table, serverRow, true);
    }
    for (const Row& serverRow : lists.localUpdateList) writeServerRow(t.table, serverRow, true);
}

QString jsonLine(const Rows& rows) {
    QJsonArray array;
    for (const Row& row : rows) array.append(QJsonObject::fromVariantMap(row));
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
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
    _intervalId.startInterval(SPIN_INTERVAL_MS, [this] {
        if (auto* icon = _syncSprite.get()) icon->setRotation(icon->rotation() + SPIN_STEP);
    });
    _bus.listen(ServiceEvent::SYNCHRONIZE_COMPLETE, [this](const BusEvent& e) { onSynchronizeComplete(e); });
    _call = ServiceManager::synchronize(StateManager::studentId, StateManager::syncTime);
    PopupManager::showLoadingPopup();
    timerOut.start(PHASE_TIMEOUT_MS, [this] {
        // The abandoned call is closed, so a late answer cannot reach a later synchronisation.
        _bus.unlisten(ServiceEvent::SYNCHRONIZE_COMPLETE);
        end(Ending::DownloadTimeout);
    });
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
    mergeAnswer(answer.value("results").toMap());
    _pause.start(UPLOAD_DELAY_MS, [this] { upload(); });
}

void Synchronization::mergeAnswer(const QVariantMap& results) {
    _remarkList = rowsOf(results.value("remarks"));

    // Every table's unsent rows are read before anything is written.
    std::vector<Rows> local;
    for (const LogTable& t : logTables()) local.push_back(unsentRows(t.table));

    std::vector<MergeLists> merged;
    for (std::size_t i = 0; i < logTables().size(); ++i) {
        const LogTable& t = logTables()[i];
        const Rows server = rowsOf(results.value(t.table));
        merged.push_back(t.table == "course_log_day" ? parseDayData(local[i], server)
                                                     : parseData(local[i], server, t.key));
    }
    for (std::size_t i = 0; i < logTables().size(); ++i) updateLocalData(logTables()[i], merged[i]);

    const QVariant student = results.value("student");
    if (platform::isVerbose())
        trace("student : " +
              QString::fromUtf8(
                  QJsonDocument(QJsonObject::fromVariantMap(student.toMap())).toJson(QJsonDocument::Compact)));
    if (student.isValid() && !student.isNull()) {
        const QVariantMap counters = student.toMap();
        Student record;
        record.id = StateManager::studentId;
        record.goldCount = StateManager::toInt(counters.value("goldCount"));
        record.goldWeek = StateManager::toInt(counters.value("goldWeek"));
        record.likeCount = StateManager::toInt(counters.value("likeCount"));
        record.likeWeek = StateManager::toInt(counters.value("likeWeek"));
        StudentData().updateStudent(record);
    }

    _data.clear();
    for (std::size_t i = 0; i < logTables().size(); ++i) {
        QVariantList rows;
        for (const Row& row : merged[i].remoteInsertList) rows.append(row);
        for (const Row& row : merged[i].remoteUpdateList) rows.append(row);
        _data.insert(logTables()[i].member, rows);
    }
}

void Synchronization::upload() {
    // Rows become JSON only for a verbose log; otherwise the line carries their count.
    for (const LogTable& t : logTables()) {
        const QVariant rows = _data.value(t.member);
        trace(t.member + " : " +
              (platform::isVerbose() ? jsonLine(rowsOf(rows)) : QString::number(rows.toList().size()) + " rows"));
    }
    timerOut.start(PHASE_TIMEOUT_MS, [this] {
        _bus.unlisten(ServiceEvent::SYNCHRONIZE_UP_COMPLETE);
        end(Ending::UploadTimeout);
    });
    _bus.listen(ServiceEvent::SYNCHRONIZE_UP_COMPLETE,
                [this](const BusEvent& e) { onSynchronizeUpComplete(e); });
    _call = ServiceManager::synchronizeUp(StateManager::studentId, _data);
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
    updateLocalRemark();
    end(Ending::UploadSuccess);
}

void Synchronization::updateSyncTime(std::int64_t syncTime) {
    // A row the pupil changed since it was read keeps its new createTime and stays unsent. Each
    // statement commits on its own, so the rows are stamped a few thousand per statement.
    constexpr qsizetype kRowsPerStatement = 5000;
    for (const LogTable& t : logTables()) {
        const QVariantList sent = _data.value(t.member).toList();
        for (qsizetype from = 0; from < sent.size(); from += kRowsPerStatement) {
            const qsizetype count = std::min(kRowsPerStatement, sent.size() - from);
            QVariantList values{QVariant::fromValue<qlonglong>(syncTime)};
            for (qsizetype i = from; i < from + count; ++i) {
                const Row row = sent[i].toMap();
                values << row.value(t.key) << QVariant::fromValue<qlonglong>(number(row.value("createTime")));
            }
            QString pairs = QStringLiteral("(?, ?)");
            pairs += QStringLiteral(", (?, ?)").repeated(count - 1);
            DataManager::execute(
                QStringLiteral("UPDATE %1 SET syncTime = ? WHERE (%2, createTime) IN (VALUES %3)")
                    .arg(t.table, t.key, pairs),
                values);
        }
    }
    StateManager::syncTime = static_cast<int>(syncTime);
    Student record;
    record.id = StateManager::studentId;
    record.syncTime = syncTime;
    StudentData().updateStudent(record);
}

void Synchronization::updateLocalRemark() {
    for (const Row& remark : _remarkList) {
        CourseLogDay record;
        record.courseId = StateManager::toInt(remark.value("courseId"));
        record.createTime = number(remark.value("createTime"));
        record.remark = StateManager::toInt(remark.value("remark"));
        CourseLogDayData().updateCourseLogDayRemark(record);
    }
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
    // Nothing touches this object after end(): every caller returns right after it.
    auto& list = running();
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& s) { return s.get() == this; });
    if (it == list.end()) return;
    std::unique_ptr<Synchronization> self = std::move(*it);
    list.erase(it);
}

Synchronization::MergeLists Synchronization::parseData(const Rows& local, const Rows& server,
                                                       const QString& key) {
    MergeLists lists;
    auto sameKey = [&](const Row& a, const Row& b) { return number(a.value(key)) == number(b.value(key)); };
    for (const Row& l : local) {
        auto s = std::find_if(server.begin(), server.end(), [&](const Row& row) { return sameKey(l, row); });
        if (s == server.end())
            lists.remoteInsertList.append(l);
        else if (number(l.value("createTime")) > number(s->value("syncTime")))
            lists.remoteUpdateList.append(l);
    }
    for (const Row& s : server) {
        auto l = std::find_if(local.begin(), local.end(), [&](const Row& row) { return sameKey(s, row); });
        if (l == local.end())
            lists.localInsertList.append(s);
        else if (number(s.value("syncTime")) > number(l->value("createTime")))
            lists.localUpdateList.append(s);
    }
    return lists;
}

Synchronization::MergeLists Synchronization::parseDayData(const Rows& local, const Rows& server) {
    MergeLists lists;
    auto matches = [](const Row& a, const Row& b) {
        return number(a.value("courseId")) == number(b.value("courseId")) &&
               isSameDay(number(a.value("createTime")), number(b.value("createTime")));
    };
    for (const Row& l : local) {
        if (std::none_of(server.begin(), server.end(), [&](const Row& s) { return matches(l, s); }))
            lists.remoteInsertList.append(l);
    }
    for (const Row& s : server) {
        if (std::none_of(local.begin(), local.end(), [&](const Row& l) { return matches(s, l); }))
            lists.localInsertList.append(s);
    }
    return lists;
}

bool Synchronization::isSameDay(std::int64_t first, std::int64_t second) {
    const auto [from, to] = CourseLogDayData::dayWindow(first);
    return second >= from && second <= to;
}

}  // namespace app
