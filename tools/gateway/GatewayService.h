#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/net/AmfValue.h"

#include "Database.h"

namespace gateway {

// The remote service's operations over the gateway's own database. Every answer is the envelope
// {err_no, err_msg, results}. One operation touches the database at a time; password hashing runs
// outside that lock.
class GatewayService final {
public:
    // packageBaseUrl: where this gateway serves "/packages/<file>.zip", e.g. "http://127.0.0.1:8765".
    GatewayService(Database& db, const QString& packagesDir, const QString& packageBaseUrl);
    GatewayService(const GatewayService&) = delete;
    GatewayService& operator=(const GatewayService&) = delete;

    bool createSchema();
    // No accounts and no schools yet: sample data may go in.
    bool isFresh();

    // The answer to one call; nothing when the service has no such operation.
    std::optional<platform::AmfValue> handle(const QString& operation, const platform::AmfValue& argument);

    // Server time in seconds: the real time, or the time a test set.
    std::int64_t now() const;
    void setNow(std::optional<std::int64_t> seconds);

    void setVersion(const QString& latest, const QString& minimum, const QString& path);

    // What the admin side and the sample data add beside the operations.
    std::int64_t addSchool(const QString& name, int type, std::int64_t provinceId, std::int64_t cityId,
                           std::int64_t countyId);
    struct School {
        QString name;
        int type;
        std::int64_t provinceId, cityId, countyId;
    };
    // Many schools in one transaction (a few thousand at start-up).
    bool addSchools(const std::vector<School>& schools);
    bool addClass(std::int64_t classNumber, const QString& name, std::int64_t schoolId);
    bool addRemark(std::int64_t memberId, std::int64_t courseId, std::int64_t createTime,
                   std::int64_t remark);

private:
    using AmfValue = platform::AmfValue;

    AmfValue login(const AmfValue& argument);
    AmfValue registerMember(const AmfValue& argument);
    AmfValue otherLogin(const AmfValue& argument);
    AmfValue getStudent(const AmfValue& argument);
    AmfValue setNickname(const AmfValue& argument);
    AmfValue resetPassword(const AmfValue& argument);
    AmfValue bindQQ(const AmfValue& argument);
    AmfValue newSchoolUser(const AmfValue& argument);
    AmfValue bindClass(const AmfValue& argument);
    AmfValue getSchool(const AmfValue& argument);
    AmfValue getSchoolAuto(const AmfValue& argument);
    AmfValue setSchoolInfo(const AmfValue& argument);
    AmfValue setClass(const AmfValue& argument);
    AmfValue synchronize(const AmfValue& argument);
    AmfValue synchronizeUp(const AmfValue& argument);
    AmfValue download(const AmfValue& argument);
    AmfValue getVersion(const AmfValue& argument);

    std::optional<AmfValue> member(std::int64_t id);
    bool touchMember(std::int64_t id);

    Database& _db;
    QString _packagesDir;
    QString _packageBaseUrl;
    std::mutex _mutex;
    std::atomic<std::int64_t> _fixedNow{-1};
    QString _latestVersion = QStringLiteral("1.0.0");
    QString _minimumVersion = QStringLiteral("0");
    QString _updatePath;
};

}  // namespace gateway
