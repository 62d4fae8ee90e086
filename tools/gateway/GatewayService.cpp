#include "GatewayService.h"

#include <QCryptographicHash>
#include <QDir>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <limits>
#include <map>

#include "platform/time/Clock.h"

namespace gateway {

using platform::AmfValue;

namespace {

// The service's own error numbers and texts.
enum ErrorNumber {
    kLoginFailed = 1001,
    kNameTaken = 1002,
    kBadName = 1003,
    kBadPassword = 1004,
    kNoMember = 1005,
    kWrongOldPassword = 1006,
    kNoClass = 1007,
    kNoSchool = 1008,
    kNoPackage = 1009,
    kBadArgument = 1010,
    kServerError = 1500,
};

const char* messageOf(int errNo) {
    switch (errNo) {
        case kLoginFailed:
            return "用户名或密码错误！";
        case kNameTaken:
            return "用户名已存在！";
        case kBadName:
            return "用户名须为6到15位字母或数字！";
        case kBadPassword:
            return "密码须为6到15位字符，不能含空格和“-”！";
        case kNoMember:
            return "用户不存在！";
        case kWrongOldPassword:
            return "原密码错误！";
        case kNoClass:
            return "班级不存在！";
        case kNoSchool:
            return "学校不存在！";
        case kNoPackage:
            return "资源不存在！";
        case kBadArgument:
            return "参数错误！";
        default:
            return "服务器错误！";
    }
}

AmfValue envelope(int errNo, AmfValue results = AmfValue()) {
    AmfValue answer = AmfValue::object();
    answer.insert(QStringLiteral("err_no"), errNo);
    answer.insert(QStringLiteral("err_msg"), errNo == 0 ? QString() : QString::fromUtf8(messageOf(errNo)));
    if (!results.isUndefined()) answer.insert(QStringLiteral("results"), std::move(results));
    return answer;
}

AmfValue success(AmfValue results = AmfValue()) {
    return envelope(0, std::move(results));
}

bool validName(const QString& name) {
    static const QRegularExpression rule(QStringLiteral("^[A-Za-z0-9]{6,15}$"));
    return rule.match(name).hasMatch();
}

bool validPassword(const QString& password) {
    if (password.size() < 6 || password.size() > 15) return false;
    for (QChar c : password) {
        const char16_t code = c.unicode();
        if (code < 33 || code > 126 || code == 45) return false;
    }
    return true;
}

constexpr int kHashRounds = 20000;

QByteArray derive(const QString& password, const QByteArray& salt) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              kHashRounds, 32);
}

QByteArray newSalt() {
    QByteArray salt(16, Qt::Uninitialized);
    for (char& byte : salt) byte = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return salt;
}

bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

bool passwordMatches(const AmfValue& member, const QString& password) {
    const QByteArray hash = member["hash"].toByteArray();
    return !hash.isEmpty() && sameBytes(hash, derive(password, member["salt"].toByteArray()));
}

// An id or count from the app: a number, or a numeric text.
AmfValue integerOrNull(const AmfValue& value) {
    if (value.isUndefined() || value.isNull()) return AmfValue(nullptr);
    constexpr std::int64_t kNotANumber = std::numeric_limits<std::int64_t>::min();
    const std::int64_t n = value.toInt(kNotANumber);
    return n == kNotANumber ? AmfValue(nullptr) : AmfValue(n);
}

int compareVersions(const QString& a, const QString& b) {
    const QStringList left = a.split(QLatin1Char('.')), right = b.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const int x = i < left.size() ? left[i].trimmed().toInt() : 0;
        const int y = i < right.size() ? right[i].trimmed().toInt() : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

// The practice logs as the app's tables name their columns; the server keeps them per member.
struct LogTable {
    const char* table;
    const char* packageMember;  // in the upload package
    const char* answerList;     // in the download answer
    const char* key;
    std::vector<const char*> columns;
    std::vector<const char*> textColumns;
    bool byDay;  // course_log_day: one row per course and day
};

const std::vector<LogTable>& logTables() {
    static const std::vector<LogTable> tables = {
        {"course_log",
         "courseLog",
         "course_log",
         "courseId",
         {"curriculumId", "bookId", "unitId", "courseId", "progress", "listen", "record", "score",
          "bestScore", "createTime", "syncTime"},
         {},
         false},
        {"course_log_day",
         "courseLogDay",
         "course_log_day",
         "courseId",
         {"curriculumId", "bookId", "unitId", "courseId", "courseName", "coursePage", "listen", "record",
          "score", "remark", "createTime", "syncTime"},
         {"courseName", "coursePage"},
         true},
        {"sentence_log",
         "sentenceLog",
         "sentence_log",
         "sentenceId",
         {"courseId", "sentenceId", "listen", "record", "score", "createTime", "syncTime"},
         {},
         false},
        {"unit_log",
         "unitLog",
         "unit_log",
         "unitId",
         {"curriculumId", "bookId", "unitId", "progress", "score", "createTime", "syncTime"},
         {},
         false},
    };
    return tables;
}

// The service's day is China's calendar day (UTC+8).
std::int64_t chinaDay(std::int64_t seconds) {
    const std::int64_t local = seconds + 8 * 3600;
    return local >= 0 ? local / 86400 : (local - 86399) / 86400;
}

QString joined(const std::vector<const char*>& names, const QString& pattern) {
    QStringList parts;
    for (const char* name : names) parts.append(pattern.arg(QLatin1String(name)));
    return parts.join(QStringLiteral(", "));
}

const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS member (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    salt BLOB,
    hash BLOB,
    applicationId INTEGER,
    type INTEGER,
    openId TEXT,
    source INTEGER,
    nickname TEXT,
    gradeId INTEGER,
    classId INTEGER NOT NULL DEFAULT 0,
    className TEXT,
    schoolId INTEGER NOT NULL DEFAULT 0,
    schoolName TEXT,
    provinceId INTEGER NOT NULL DEFAULT 0,
    cityId INTEGER NOT NULL DEFAULT 0,
    countyId INTEGER NOT NULL DEFAULT 0,
    goldCount INTEGER NOT NULL DEFAULT 0,
    goldWeek INTEGER NOT NULL DEFAULT 0,
    likeCount INTEGER NOT NULL DEFAULT 0,
    likeWeek INTEGER NOT NULL DEFAULT 0,
    updated INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS school (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    type INTEGER NOT NULL,
    provinceId INTEGER NOT NULL,
    cityId INTEGER NOT NULL,
    countyId INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS class (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    schoolId INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS course_log (
    memberId INTEGER NOT NULL, curriculumId INTEGER, bookId INTEGER, unitId INTEGER, courseId INTEGER NOT NULL,
    progress INTEGER, listen INTEGER, record INTEGER, score INTEGER, bestScore INTEGER,
    createTime INTEGER, syncTime INTEGER,
    PRIMARY KEY (memberId, courseId)
);
CREATE TABLE IF NOT EXISTS course_log_day (
    memberId INTEGER NOT NULL, curriculumId INTEGER, bookId INTEGER, unitId INTEGER, courseId INTEGER NOT NULL,
    courseName TEXT, coursePage TEXT, listen INTEGER, record INTEGER, score INTEGER, remark INTEGER,
    createTime INTEGER, syncTime INTEGER, day INTEGER NOT NULL,
    PRIMARY KEY (memberId, courseId, day)
);
CREATE TABLE IF NOT EXISTS sentence_log (
    memberId INTEGER NOT NULL, courseId INTEGER, sentenceId INTEGER NOT NULL,
    listen INTEGER, record INTEGER, score INTEGER, createTime INTEGER, syncTime INTEGER,
    PRIMARY KEY (memberId, sentenceId)
);
CREATE TABLE IF NOT EXISTS unit_log (
    memberId INTEGER NOT NULL, curriculumId INTEGER, bookId INTEGER, unitId INTEGER NOT NULL,
    progress INTEGER, score INTEGER, createTime INTEGER, syncTime INTEGER,
    PRIMARY KEY (memberId, unitId)
);
CREATE TABLE IF NOT EXISTS new_school_user (
    tempId INTEGER PRIMARY KEY, schoolId INTEGER, applicationId INTEGER
);
CREATE TABLE IF NOT EXISTS remark (
    memberId INTEGER NOT NULL, courseId INTEGER NOT NULL, createTime INTEGER NOT NULL, remark INTEGER NOT NULL,
    stamp INTEGER NOT NULL
);
)sql";

}  // namespace

GatewayService::GatewayService(Database& db, const QString& packagesDir, const QString& packageBaseUrl)
    : _db(db), _packagesDir(packagesDir), _packageBaseUrl(packageBaseUrl) {}

bool GatewayService::createSchema() {
    std::lock_guard lock(_mutex);
    return _db.script(kSchema);
}

bool GatewayService::isFresh() {
    std::lock_guard lock(_mutex);
    auto rows = _db.query("SELECT (SELECT COUNT(*) FROM member) + (SELECT COUNT(*) FROM school) AS n");
    return rows && (*rows)[0]["n"].toInt() == 0;
}

std::int64_t GatewayService::now() const {
    const std::int64_t fixed = _fixedNow.load();
    return fixed >= 0 ? fixed : platform::Clock::instance().wallTimeSeconds();
}

void GatewayService::setNow(std::optional<std::int64_t> seconds) {
    _fixedNow = seconds.value_or(-1);
}

void GatewayService::setVersion(const QString& latest, const QString& minimum, const QString& path) {
    std::lock_guard lock(_mutex);
    _latestVersion = latest;
    _minimumVersion = minimum;
    _updatePath = path;
}

std::optional<AmfValue> GatewayService::handle(const QString& operation, const AmfValue& argument) {
    using Handler = AmfValue (GatewayService::*)(const AmfValue&);
    // These hash passwords, which takes milliseconds: they hold the lock only around their reads
    // and writes, so a burst of logins does not queue every other call behind it.
    static const std::map<QString, Handler> hashing = {
        {QStringLiteral("Orvane.login"), &GatewayService::login},
        {QStringLiteral("Orvane.register"), &GatewayService::registerMember},
        {QStringLiteral("Orvane.reset_password"), &GatewayService::resetPassword},
    };
    static const std::map<QString, Handler> handlers = {
        {QStringLiteral("Orvane.other_login"), &GatewayService::otherLogin},
        {QStringLiteral("Orvane.bind_qq"), &GatewayService::bindQQ},
        {QStringLiteral("Orvane.newSchoolUser"), &GatewayService::newSchoolUser},
        {QStringLiteral("Orvane.get_student"), &GatewayService::getStudent},
        {QStringLiteral("Orvane.set_nickname"), &GatewayService::setNickname},
        {QStringLiteral("Orvane.bind_class"), &GatewayService::bindClass},
        {QStringLiteral("Orvane.get_school"), &GatewayService::getSchool},
        {QStringLiteral("Orvane.get_school_auto"), &GatewayService::getSchoolAuto},
        {QStringLiteral("Orvane.set_school_info"), &GatewayService::setSchoolInfo},
        {QStringLiteral("Orvane.set_class"), &GatewayService::setClass},
        {QStringLiteral("Orvane.synchronize"), &GatewayService::synchronize},
        {QStringLiteral("Orvane.synchronize_up"), &GatewayService::synchronizeUp},
        {QStringLiteral("Orvane.download"), &GatewayService::download},
        {QStringLiteral("Orvane.get_version"), &GatewayService::getVersion},
    };
    if (auto found = hashing.find(operation); found != hashing.end()) return (this->*found->second)(argument);
    auto found = handlers.find(operation);
    if (found == handlers.end()) return std::nullopt;
    std::lock_guard lock(_mutex);
    return (this->*found->second)(argument);
}

std::optional<AmfValue> GatewayService::member(std::int64_t id) {
    auto rows = _db.query("SELECT * FROM member WHERE id = ?", {id});
    if (!rows || rows->size() == 0) return std::nullopt;
    return (*rows)[0];
}

bool GatewayService::touchMember(std::int64_t id) {
    return _db.run("UPDATE member SET updated = ? WHERE id = ?", {now(), id});
}

AmfValue GatewayService::login(const AmfValue& argument) {
    std::optional<AmfValue> rows;
    {
        std::lock_guard lock(_mutex);
        rows = _db.query("SELECT * FROM member WHERE name = ?", {argument["name"].toString()});
    }
    if (!rows) return envelope(kServerError);
    // The same answer for an unknown name and a wrong password.
    if (rows->size() == 0 || !passwordMatches((*rows)[0], argument["password"].toString()))
        return envelope(kLoginFailed);
    const AmfValue& row = (*rows)[0];
    AmfValue results = AmfValue::object();
    results.insert(QStringLiteral("id"), row["id"]).insert(QStringLiteral("name"), row["name"]);
    results.insert(QStringLiteral("updated"), row["updated"]);
    return success(results);
}

AmfValue GatewayService::registerMember(const AmfValue& argument) {
    const QString name = argument["name"].toString();
    const QString password = argument["password"].toString();
    if (!validName(name)) return envelope(kBadName);
    if (!validPassword(password)) return envelope(kBadPassword);
    const QByteArray salt = newSalt();
    const QByteArray hash = derive(password, salt);
    std::lock_guard lock(_mutex);
    auto taken = _db.query("SELECT id FROM member WHERE name = ?", {name});
    if (!taken) return envelope(kServerError);
    if (taken->size() > 0) return envelope(kNameTaken);
    auto next = _db.query("SELECT COALESCE(MAX(id), 10000) + 1 AS id FROM member");
    if (!next) return envelope(kServerError);
    const std::int64_t id = (*next)[0]["id"].toInt();
    const std::int64_t updated = now();
    if (!_db.run("INSERT INTO member (id, name, salt, hash, applicationId, type, updated) VALUES (?, ?, ?, "
                 "?, ?, ?, ?)",
                 {id, name, AmfValue::byteArray(salt), AmfValue::byteArray(hash),
                  integerOrNull(argument["applicationId"]), integerOrNull(argument["type"]), updated}))
        return envelope(kServerError);
    AmfValue results = AmfValue::object();
    results.insert(QStringLiteral("id"), id).insert(QStringLiteral("name"), name);
    results.insert(QStringLiteral("updated"), updated);
    return success(results);
}

AmfValue GatewayService::otherLogin(const AmfValue& argument) {
    const QString openId = argument["openId"].toString();
    if (openId.isEmpty()) return envelope(kBadArgument);
    const AmfValue source = integerOrNull(argument["source"]);
    auto rows = _db.query("SELECT id, name FROM member WHERE openId = ? AND source IS ?", {openId, source});
    if (!rows) return envelope(kServerError);
    AmfValue results = AmfValue::object();
    if (rows->size() > 0) {
        results.insert(QStringLiteral("id"), (*rows)[0]["id"])
            .insert(QStringLiteral("username"), (*rows)[0]["name"]);
        return success(results);
    }
    auto next = _db.query("SELECT COALESCE(MAX(id), 10000) + 1 AS id FROM member");
    if (!next) return envelope(kServerError);
    const std::int64_t id = (*next)[0]["id"].toInt();
    QString name = argument["name"].toString();
    auto taken = _db.query("SELECT id FROM member WHERE name = ?", {name});
    if (name.isEmpty() || !taken || taken->size() > 0) name = QStringLiteral("user%1").arg(id);
    // An outside account has no password here: it cannot log in by name.
    if (!_db.run("INSERT INTO member (id, name, applicationId, openId, source, nickname, updated) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {id, name, integerOrNull(argument["applicationId"]), openId, source,
                  argument["name"].toString(), now()}))
        return envelope(kServerError);
    results.insert(QStringLiteral("id"), id).insert(QStringLiteral("username"), name);
    return success(results);
}

AmfValue GatewayService::getStudent(const AmfValue& argument) {
    auto rows = _db.query(
        "SELECT updated, nickname, classId, className, schoolName, schoolId, provinceId, cityId, countyId "
        "FROM member WHERE id = ?",
        {integerOrNull(argument["memberId"])});
    if (!rows) return envelope(kServerError);
    if (rows->size() == 0) return envelope(kNoMember);
    return success((*rows)[0]);
}

AmfValue GatewayService::setNickname(const AmfValue& argument) {
    const AmfValue id = integerOrNull(argument["memberId"]);
    if (!member(id.toInt(-1))) return envelope(kNoMember);
    const QString nickname = argument["nickname"].toString();
    if (!_db.run("UPDATE member SET nickname = ? WHERE id = ?", {nickname, id}) || !touchMember(id.toInt()))
        return envelope(kServerError);
    AmfValue results = AmfValue::object();
    results.insert(QStringLiteral("nickname"), nickname);
    return success(results);
}

AmfValue GatewayService::resetPassword(const AmfValue& argument) {
    const AmfValue id = integerOrNull(argument["memberId"]);
    std::optional<AmfValue> row;
    {
        std::lock_guard lock(_mutex);
        row = member(id.toInt(-1));
    }
    if (!row) return envelope(kNoMember);
    if (!passwordMatches(*row, argument["oldpassword"].toString())) return envelope(kWrongOldPassword);
    const QString password = argument["password"].toString();
    if (!validPassword(password)) return envelope(kBadPassword);
    const QByteArray salt = newSalt();
    const QByteArray hash = derive(password, salt);
    std::lock_guard lock(_mutex);
    if (!_db.run("UPDATE member SET salt = ?, hash = ? WHERE id = ?",
                 {AmfValue::byteArray(salt), AmfValue::byteArray(hash), id}))
        return envelope(kServerError);
    return success();
}

AmfValue GatewayService::bindQQ(const AmfValue& argument) {
    const AmfValue id = integerOrNull(argument["memberId"]);
    const QString openId = argument["openId"].toString();
    if (openId.isEmpty()) return envelope(kBadArgument);
    if (!member(id.toInt(-1))) return envelope(kNoMember);
    // Source 1 is QQ, as other_login numbers it.
    if (!_db.run("UPDATE member SET openId = ?, source = 1 WHERE id = ?", {openId, id}) ||
        !touchMember(id.toInt()))
        return envelope(kServerError);
    return success();
}

AmfValue GatewayService::newSchoolUser(const AmfValue& argument) {
    const AmfValue schoolId = integerOrNull(argument["schoolId"]);
    auto school = _db.query("SELECT id FROM school WHERE id = ?", {schoolId});
    if (!school) return envelope(kServerError);
    if (school->size() == 0) return envelope(kNoSchool);
    // A device keeps the temporary id it was given; one without (-1) gets a new one.
    std::int64_t tempId = integerOrNull(argument["tempId"]).toInt(-1);
    auto known = _db.query("SELECT tempId FROM new_school_user WHERE tempId = ?", {tempId});
    if (!known) return envelope(kServerError);
    if (known->size() == 0) {
        auto next = _db.query("SELECT COALESCE(MAX(tempId), 0) + 1 AS id FROM new_school_user");
        if (!next) return envelope(kServerError);
        tempId = (*next)[0]["id"].toInt();
    }
    if (!_db.run("INSERT OR REPLACE INTO new_school_user (tempId, schoolId, applicationId) VALUES (?, ?, ?)",
                 {tempId, schoolId, integerOrNull(argument["applicationId"])}))
        return envelope(kServerError);
    AmfValue results = AmfValue::object();
    results.insert(QStringLiteral("tempId"), tempId);
    return success(results);
}

AmfValue GatewayService::bindClass(const AmfValue& argument) {
    const AmfValue id = integerOrNull(argument["memberId"]);
    if (!member(id.toInt(-1))) return envelope(kNoMember);
    auto rows = _db.query("SELECT id AS classId, name AS className FROM class WHERE id = ?",
                          {integerOrNull(argument["classId"])});
    if (!rows) return envelope(kServerError);
    if (rows->size() == 0) return envelope(kNoClass);
    const AmfValue found = (*rows)[0];
    if (!_db.run("UPDATE member SET classId = ?, className = ? WHERE id = ?",
                 {found["classId"], found["className"], id}) ||
        !touchMember(id.toInt()))
        return envelope(kServerError);
    return success(found);
}

AmfValue GatewayService::getSchool(const AmfValue& argument) {
    auto rows = _db.query(
        "SELECT id, provinceId, cityId, countyId, name FROM school "
        "WHERE type = ? AND provinceId = ? AND cityId = ? AND (?4 = 0 OR countyId = ?4) ORDER BY id",
        {integerOrNull(argument["type"]), integerOrNull(argument["provinceId"]),
         integerOrNull(argument["cityId"]), integerOrNull(argument["countyId"])});
    if (!rows) return envelope(kServerError);
    return success(*rows);
}

AmfValue GatewayService::getSchoolAuto(const AmfValue& argument) {
    const QString keyword = argument["name"].toString().trimmed();
    AmfValue results = AmfValue::object();
    if (keyword.isEmpty()) {
        results.insert(QStringLiteral("values"), AmfValue::array());
        return success(results);
    }
    auto rows = _db.query(
        "SELECT id, provinceId, cityId, countyId, name FROM school WHERE type = ? AND instr(name, ?) > 0 "
        "ORDER BY id LIMIT 100",
        {integerOrNull(argument["type"]), keyword});
    if (!rows) return envelope(kServerError);
    results.insert(QStringLiteral("values"), *rows);
    return success(results);
}

AmfValue GatewayService::setSchoolInfo(const AmfValue& argument) {
    const AmfValue id = integerOrNull(argument["id"]);  // this one operation names the member "id"
    if (!member(id.toInt(-1))) return envelope(kNoMember);
    auto rows = _db.query("SELECT * FROM school WHERE id = ?", {integerOrNull(argument["schoolId"])});
    if (!rows) return envelope(kServerError);
    if (rows->size() == 0) return envelope(kNoSchool);
    // The school's own name and region, not the shown text the app sends with it.
    const AmfValue school = (*rows)[0];
    if (!_db.run(
            "UPDATE member SET schoolId = ?, schoolName = ?, provinceId = ?, cityId = ?, countyId = ? "
            "WHERE id = ?",
            {school["id"], school["name"], school["provinceId"], school["cityId"], school["countyId"], id}) ||
        !touchMember(id.toInt()))
        return envelope(kServerError);
    AmfValue results = AmfValue::object();
    results.insert(QStringLiteral("schoolId"), school["id"])
        .insert(QStringLiteral("schoolName"), school["name"]);
    return success(results);
}

AmfValue GatewayService::setClass(const AmfValue& argument) {
    const AmfValue id = integerOrNull(argument["memberId"]);
    if (!member(id.toInt(-1))) return envelope(kNoMember);
    const AmfValue classNo = integerOrNull(argument["classNo"]);
    if (classNo.isNull()) return envelope(kBadArgument);
    const QString className = argument["className"].toString();
    if (!_db.run("UPDATE member SET gradeId = ?, classId = ?, className = ? WHERE id = ?",
                 {integerOrNull(argument["gradeId"]), classNo, className, id}) ||
        !touchMember(id.toInt()))
        return envelope(kServerError);
    AmfValue results = AmfValue::object();
    results.insert(QStringLiteral("classNo"), classNo).insert(QStringLiteral("className"), className);
    return success(results);
}

AmfValue GatewayService::synchronize(const AmfValue& argument) {
    const AmfValue id = integerOrNull(argument["memberId"]);
    auto row = member(id.toInt(-1));
    if (!row) return envelope(kNoMember);
    // Rows stamped after the device's last synchronisation.
    const std::int64_t since = argument["syncTime"].toInt(0);
    AmfValue results = AmfValue::object();
    for (const LogTable& table : logTables()) {
        const QString sql =
            QStringLiteral("SELECT %1 FROM %2 WHERE memberId = ? AND syncTime > ? ORDER BY rowid")
                .arg(joined(table.columns, QStringLiteral("%1")), QLatin1String(table.table));
        auto rows = _db.query(sql.toUtf8().constData(), {id, since});
        if (!rows) return envelope(kServerError);
        results.insert(QLatin1String(table.answerList), *rows);
    }
    AmfValue student = AmfValue::object();
    for (const char* counter : {"goldCount", "goldWeek", "likeCount", "likeWeek"})
        student.insert(QLatin1String(counter), (*row)[counter]);
    results.insert(QStringLiteral("student"), student);
    auto remarks = _db.query(
        "SELECT courseId, createTime, remark FROM remark WHERE memberId = ? AND stamp > ? ORDER BY rowid",
        {id, since});
    if (!remarks) return envelope(kServerError);
    results.insert(QStringLiteral("remarks"), *remarks);
    return success(results);
}

AmfValue GatewayService::synchronizeUp(const AmfValue& argument) {
    const AmfValue id = integerOrNull(argument["memberId"]);
    if (!member(id.toInt(-1))) return envelope(kNoMember);
    const AmfValue& package = argument["data"];
    const std::int64_t stamp = now();
    if (!_db.script("BEGIN")) return envelope(kServerError);
    for (const LogTable& table : logTables()) {
        // Column names come from the table list, never from the package.
        std::vector<const char*> columns = table.columns;
        if (table.byDay) columns.push_back("day");
        QString conflict = QStringLiteral("memberId, %1").arg(QLatin1String(table.key));
        if (table.byDay) conflict += QStringLiteral(", day");
        const QString sql =
            QStringLiteral("INSERT INTO %1 (memberId, %2) VALUES (?%3) ON CONFLICT (%4) DO UPDATE SET %5")
                .arg(QLatin1String(table.table), joined(columns, QStringLiteral("%1")),
                     QStringLiteral(", ?").repeated(int(columns.size())), conflict,
                     joined(table.columns, QStringLiteral("%1 = excluded.%1")));
        for (const AmfValue& row : package[table.packageMember].list()) {
            if (!row.isObject() || integerOrNull(row[table.key]).isNull()) continue;
            std::vector<AmfValue> params{id};
            for (const char* column : table.columns) {
                const bool text =
                    std::find_if(table.textColumns.begin(), table.textColumns.end(), [&](const char* name) {
                        return qstrcmp(name, column) == 0;
                    }) != table.textColumns.end();
                if (qstrcmp(column, "syncTime") == 0)
                    params.emplace_back(stamp);
                else if (text)
                    params.push_back(row[column].isString() ? row[column] : AmfValue(nullptr));
                else
                    params.push_back(integerOrNull(row[column]));
            }
            if (table.byDay) params.emplace_back(chinaDay(row["createTime"].toInt(stamp)));
            if (!_db.run(sql.toUtf8().constData(), params)) {
                _db.script("ROLLBACK");
                return envelope(kServerError);
            }
        }
    }
    if (!_db.script("COMMIT")) return envelope(kServerError);
    AmfValue results = AmfValue::object();
    results.insert(QStringLiteral("syncTime"), stamp);
    return success(results);
}

AmfValue GatewayService::download(const AmfValue& argument) {
    const std::int64_t unitId = argument["unitId"].toInt(-1);
    if (unitId < 0 || _packagesDir.isEmpty()) return envelope(kNoPackage);
    // Packages are named after the unit folder they unpack into.
    static const QRegularExpression name(
        QStringLiteral("^curriculum_\\d+_book_\\d+_exercise_unit_(\\d+)\\.zip$"));
    const QStringList files =
        QDir(_packagesDir).entryList({QStringLiteral("*.zip")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const auto match = name.match(file);
        if (!match.hasMatch() || match.captured(1).toLongLong() != unitId) continue;
        AmfValue results = AmfValue::object();
        results.insert(QStringLiteral("url"), _packageBaseUrl + QStringLiteral("/packages/") + file);
        return success(results);
    }
    return envelope(kNoPackage);
}

AmfValue GatewayService::getVersion(const AmfValue& argument) {
    const QString version = argument["version_id"].toString();
    AmfValue results = AmfValue::object();
    results.insert(QStringLiteral("need_update"),
                   compareVersions(version, _latestVersion) < 0 ? QStringLiteral("Y") : QStringLiteral("N"));
    results.insert(QStringLiteral("forced"),
                   compareVersions(version, _minimumVersion) < 0 ? QStringLiteral("Y") : QStringLiteral("N"));
    results.insert(QStringLiteral("path"), _updatePath);
    return success(results);
}

std::int64_t GatewayService::addSchool(const QString& name, int type, std::int64_t provinceId,
                                       std::int64_t cityId, std::int64_t countyId) {
    std::lock_guard lock(_mutex);
    if (!_db.run("INSERT INTO school (name, type, provinceId, cityId, countyId) VALUES (?, ?, ?, ?, ?)",
                 {name, type, provinceId, cityId, countyId}))
        return -1;
    return _db.lastInsertId();
}

bool GatewayService::addSchools(const std::vector<School>& schools) {
    std::lock_guard lock(_mutex);
    if (!_db.script("BEGIN")) return false;
    for (const School& s : schools) {
        if (!_db.run("INSERT INTO school (name, type, provinceId, cityId, countyId) VALUES (?, ?, ?, ?, ?)",
                     {s.name, s.type, s.provinceId, s.cityId, s.countyId})) {
            _db.script("ROLLBACK");
            return false;
        }
    }
    return _db.script("COMMIT");
}

bool GatewayService::addClass(std::int64_t classNumber, const QString& name, std::int64_t schoolId) {
    std::lock_guard lock(_mutex);
    return _db.run("INSERT OR REPLACE INTO class (id, name, schoolId) VALUES (?, ?, ?)",
                   {classNumber, name, schoolId});
}

bool GatewayService::addRemark(std::int64_t memberId, std::int64_t courseId, std::int64_t createTime,
                               std::int64_t remark) {
    std::lock_guard lock(_mutex);
    return _db.run(
        "INSERT INTO remark (memberId, courseId, createTime, remark, stamp) VALUES (?, ?, ?, ?, ?)",
        {memberId, courseId, createTime, remark, now()});
}

}  // namespace gateway
