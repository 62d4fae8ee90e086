/*
 * Fills a gateway's service from a JSON sample file. Regions are loaded first because schools are
 * stored by region ids; schools then yield the ids that classes and accounts refer to by name, and
 * accounts yield the member ids that remarks need, so the order of the steps matters. Accounts are
 * created through the service's handle() operations, while schools, classes, remarks and the
 * version use its direct methods. An unreadable or malformed file stops the seeding before
 * anything is written; a later entry that cannot be resolved is passed over and the rest goes on.
 */
#include "SampleData.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>
#include <set>
#include <vector>

#include "platform/log/Log.h"

#include "Database.h"
#include "GatewayService.h"
#include "JsonAmf.h"

namespace gateway {

using platform::AmfValue;

namespace {

// One node of the region tree, linked upward by parentId. The code below treats the children of id
// 1 as the provinces.
struct Region {
    std::int64_t id;
    QString name;
    std::int64_t parentId;
};

// Data sets differ in whether they write "北京市" or "北京": either name may start the other.
std::int64_t findRegion(const std::vector<Region>& regions, std::int64_t parentId, const QString& name) {
    // Keeps the first prefix match while the loop goes on, because an exact name further down must
    // win over it. It stays -1 when no child of parentId fits, which callers test as a negative
    // id.
    std::int64_t loose = -1;
    for (const Region& region : regions) {
        if (region.parentId != parentId) continue;
        if (region.name == name) return region.id;
        if (loose < 0 && (region.name.startsWith(name) || name.startsWith(region.name))) loose = region.id;
    }
    return loose;
}

// Takes the regions from the database when a path is given, else from the sample. The fallback
// applies when the query fails; a query that succeeds is final, even if it returns no rows.
std::vector<Region> loadRegions(const QJsonObject& sample, const QString& regionsDb) {
    std::vector<Region> regions;
    if (!regionsDb.isEmpty()) {
        Database db(regionsDb);
        if (auto rows = db.query("SELECT id, name, parentId FROM area WHERE status = 1")) {
            for (const AmfValue& row : rows->list())
                regions.push_back({row["id"].toInt(), row["name"].toString(), row["parentId"].toInt()});
            return regions;
        }
        platform::log(
            QStringLiteral("gateway: no region table in %1, using the sample's regions").arg(regionsDb));
    }
    for (const QJsonValue& item : sample.value(QStringLiteral("regions")).toArray()) {
        const QJsonObject region = item.toObject();
        regions.push_back({region.value(QStringLiteral("id")).toInteger(),
                           region.value(QStringLiteral("name")).toString(),
                           region.value(QStringLiteral("parentId")).toInteger()});
    }
    return regions;
}

// The districts where a pupil's region search ends, with the ids a school query names: a city's
// districts, and the districts of a municipality, which lists them as its cities (district id 0).
std::vector<GatewayService::School> districtSchools(const std::vector<Region>& regions, const QJsonArray& kinds,
                                                    const std::set<QString>& taken) {
    // The map points into regions, so that vector must not change while the map is in use. Any id
    // found in parents has children, which is how the loop tells inner regions from the lowest
    // ones.
    std::map<std::int64_t, const Region*> byId;
    std::set<std::int64_t> parents;
    for (const Region& region : regions) {
        byId[region.id] = &region;
        parents.insert(region.parentId);
    }
    std::vector<GatewayService::School> schools;
    for (const Region& region : regions) {
        if (parents.count(region.id) || !byId.count(region.parentId)) continue;
        const Region& up = *byId[region.parentId];
        std::int64_t province = 0, city = 0, county = 0;
        // The depth of a lowest region decides its ids. If its parent is a province, say region 30
        // under 2 under 1, the result is 2/30/0. One level deeper, 500 under 50 under 5 under 1
        // gives 5/50/500. Other depths are skipped, since they do not fit province, city and
        // county.
        if (up.parentId == 1) {
            province = up.id, city = region.id;
        } else if (byId.count(up.parentId) && byId[up.parentId]->parentId == 1) {
            province = up.parentId, city = up.id, county = region.id;
        } else {
            continue;
        }
        for (const QJsonValue& item : kinds) {
            const QJsonObject kind = item.toObject();
            const QString name = region.name + kind.value(QStringLiteral("suffix")).toString();
            // Must have the same form as the keys seedSample puts into taken; otherwise a school
            // listed in the sample would be added a second time here.
            const QString key = QStringLiteral("%1/%2/%3/%4").arg(province).arg(city).arg(county).arg(name);
            if (taken.count(key)) continue;
            schools.push_back({name, kind.value(QStringLiteral("type")).toInt(1), province, city, county});
        }
    }
    return schools;
}

// Runs one operation as a remote call would and unwraps the answer. An operation the service does
// not have gives a default value instead of an empty optional.
AmfValue call(GatewayService& service, const char* operation, const AmfValue& argument) {
    return service.handle(QString::fromLatin1(operation), argument).value_or(AmfValue());
}

}  // namespace

// Returns false, with *error set, only when the file cannot be opened or parsed, so error must
// point to a string. Problems with single entries do not change the result, and what was added
// before them stays.
bool seedSample(GatewayService& service, const QString& samplePath, const QString& regionsDb,
                QString* error) {
    QFile file(samplePath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(samplePath);
        return false;
    }
    QJsonParseError parseError;
    const QJsonObject sample = QJsonDocument::fromJson(file.readAll(), &parseError).object();
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("%1: %2").arg(samplePath, parseError.errorString());
        return false;
    }

    const std::vector<Region> regions = loadRegions(sample, regionsDb);
    // Keyed by name alone: if two sample schools share a name, classes and accounts are linked to
    // the later one.
    std::map<QString, std::int64_t> schoolIds;
    std::set<QString> taken;
    for (const QJsonValue& item : sample.value(QStringLiteral("schools")).toArray()) {
        const QJsonObject school = item.toObject();
        const QJsonArray path = school.value(QStringLiteral("region")).toArray();
        // Each level is searched under the id found for the level above, starting from root 1. A
        // two-part path gives county 0, which is valid; a third part that is not found gives -1,
        // and the check below drops the school.
        const std::int64_t province = findRegion(regions, 1, path.at(0).toString());
        const std::int64_t city = province < 0 ? -1 : findRegion(regions, province, path.at(1).toString());
        // A municipality's schools sit directly under its districts, which it lists as its cities.
        const std::int64_t county =
            path.size() > 2 && city >= 0 ? findRegion(regions, city, path.at(2).toString()) : 0;
        const QString name = school.value(QStringLiteral("name")).toString();
        if (province < 0 || city < 0 || county < 0) {
            platform::log(QStringLiteral("gateway: sample school %1: region not found").arg(name));
            continue;
        }
        schoolIds[name] =
            service.addSchool(name, school.value(QStringLiteral("type")).toInt(1), province, city, county);
        taken.insert(QStringLiteral("%1/%2/%3/%4").arg(province).arg(city).arg(county).arg(name));
    }
    // Every district has schools, so a search by region never ends empty.
    if (!service.addSchools(
            districtSchools(regions, sample.value(QStringLiteral("district_schools")).toArray(), taken)))
        platform::log(QStringLiteral("gateway: the district schools were not added"));
    // A class whose school is unknown or was dropped above is still added, with school id 0.
    for (const QJsonValue& item : sample.value(QStringLiteral("classes")).toArray()) {
        const QJsonObject entry = item.toObject();
        const QString school = entry.value(QStringLiteral("school")).toString();
        service.addClass(entry.value(QStringLiteral("id")).toInteger(),
                         entry.value(QStringLiteral("name")).toString(),
                         schoolIds.count(school) ? schoolIds[school] : 0);
    }

    std::map<QString, std::int64_t> memberIds;
    for (const QJsonValue& item : sample.value(QStringLiteral("accounts")).toArray()) {
        const QJsonObject account = item.toObject();
        const QString name = account.value(QStringLiteral("name")).toString();
        AmfValue registration = AmfValue::object();
        registration.insert(QStringLiteral("name"), name);
        registration.insert(QStringLiteral("password"), account.value(QStringLiteral("password")).toString());
        registration.insert(QStringLiteral("applicationId"), 32).insert(QStringLiteral("type"), 1);
        const AmfValue answer = call(service, "Orvane.register", registration);
        // Only an explicit err_no of 0 counts as success; a missing one reads as -1. A refused
        // account gets no entry in memberIds, so its remarks are left out later as well.
        if (answer["err_no"].toInt(-1) != 0) {
            platform::log(
                QStringLiteral("gateway: sample account %1: %2").arg(name, answer["err_msg"].toString()));
            continue;
        }
        const std::int64_t id = answer["results"]["id"].toInt();
        memberIds[name] = id;
        // The answers of this and the following calls are not checked: the account stays even if
        // its nickname, school, class or logs are refused.
        if (account.contains(QStringLiteral("nickname"))) {
            AmfValue argument = AmfValue::object();
            argument.insert(QStringLiteral("memberId"), id);
            argument.insert(QStringLiteral("nickname"), account.value(QStringLiteral("nickname")).toString());
            call(service, "Orvane.set_nickname", argument);
        }
        const QString school = account.value(QStringLiteral("school")).toString();
        if (schoolIds.count(school)) {
            AmfValue argument = AmfValue::object();
            argument.insert(QStringLiteral("id"), id).insert(QStringLiteral("schoolId"), schoolIds[school]);
            call(service, "Orvane.set_school_info", argument);
        }
        if (account.contains(QStringLiteral("classId"))) {
            AmfValue argument = AmfValue::object();
            argument.insert(QStringLiteral("memberId"), id);
            argument.insert(QStringLiteral("classId"), account.value(QStringLiteral("classId")).toInteger());
            call(service, "Orvane.bind_class", argument);
        }
        if (account.contains(QStringLiteral("logs"))) {
            // The logs carry the server stamp given with them.
            const QJsonObject logs = account.value(QStringLiteral("logs")).toObject();
            // Fixes the service's clock for the upload that follows. The clock is shared by the
            // whole service, so it must be released right after the call, or now() would keep
            // returning this time for later accounts and operations.
            service.setNow(logs.value(QStringLiteral("syncTime")).toInteger());
            AmfValue argument = AmfValue::object();
            argument.insert(QStringLiteral("memberId"), id).insert(QStringLiteral("data"), fromJson(logs));
            call(service, "Orvane.synchronize_up", argument);
            service.setNow(std::nullopt);
        }
    }
    for (const QJsonValue& item : sample.value(QStringLiteral("remarks")).toArray()) {
        const QJsonObject remark = item.toObject();
        const QString account = remark.value(QStringLiteral("account")).toString();
        // Remarks can name only accounts registered in this run; others are dropped without a log
        // line.
        if (!memberIds.count(account)) continue;
        service.addRemark(memberIds[account], remark.value(QStringLiteral("courseId")).toInteger(),
                          remark.value(QStringLiteral("createTime")).toInteger(),
                          remark.value(QStringLiteral("remark")).toInteger());
    }
    const QJsonObject version = sample.value(QStringLiteral("version")).toObject();
    // Without a version entry the service keeps the values it has. With a partial one, a missing
    // latest becomes "1.0.0", a missing minimum "0" and a missing path empty, replacing what was
    // set before.
    if (!version.isEmpty())
        service.setVersion(version.value(QStringLiteral("latest")).toString(QStringLiteral("1.0.0")),
                           version.value(QStringLiteral("minimum")).toString(QStringLiteral("0")),
                           version.value(QStringLiteral("path")).toString());
    return true;
}

}  // namespace gateway
