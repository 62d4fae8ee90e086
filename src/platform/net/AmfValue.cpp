#include "platform/net/AmfValue.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

struct AmfValue::Array {
    List dense;
    Members associative;
};

struct AmfValue::Object {
    QString className;
    bool dynamic = true;
    int sealedCount = 0;
    Members members;
};

namespace {
const AmfValue& undefinedValue() {
    static const AmfValue value;
    return value;
}
const AmfValue::Members& noMembers() {
    static const AmfValue::Members members;
    return members;
}
const AmfValue::List& noList() {
    static const AmfValue::List list;
    return list;
}

std::int64_t clampToInt(double value, std::int64_t fallback) {
    if (!std::isfinite(value)) return fallback;
    constexpr double limit = 9.2e18;
    if (value >= limit || value <= -limit) return fallback;
    return static_cast<std::int64_t>(value);
}
}  // namespace

AmfValue::AmfValue(List dense) : _data(std::make_shared<Array>(Array{std::move(dense), {}})) {}

AmfValue AmfValue::object(Members members) {
    AmfValue value;
    value._data = std::make_shared<Object>(Object{QString(), true, 0, std::move(members)});
    return value;
}

AmfValue AmfValue::typedObject(const QString& className, Members members, int sealedCount, bool dynamic) {
    AmfValue value;
    sealedCount = std::clamp(sealedCount, 0, static_cast<int>(members.size()));
    value._data = std::make_shared<Object>(Object{className, dynamic, sealedCount, std::move(members)});
    return value;
}

AmfValue AmfValue::array(List dense, Members associative) {
    AmfValue value;
    value._data = std::make_shared<Array>(Array{std::move(dense), std::move(associative)});
    return value;
}

AmfValue AmfValue::date(double msSinceEpoch) {
    AmfValue value;
    value._data = Date{msSinceEpoch};
    return value;
}

AmfValue AmfValue::xml(const QString& text) {
    AmfValue value;
    value._data = Text{text, Type::Xml};
    return value;
}

AmfValue AmfValue::xmlDocument(const QString& text) {
    AmfValue value;
    value._data = Text{text, Type::XmlDocument};
    return value;
}

AmfValue AmfValue::byteArray(const QByteArray& bytes) {
    AmfValue value;
    value._data = bytes;
    return value;
}

AmfValue::Type AmfValue::type() const {
    switch (_data.index()) {
        case 0:
            return Type::Undefined;
        case 1:
            return Type::Null;
        case 2:
            return Type::Bool;
        case 3:
            return Type::Integer;
        case 4:
            return Type::Double;
        case 5:
            return std::get<Text>(_data).type;
        case 6:
            return Type::Date;
        case 7:
            return Type::ByteArray;
        case 8:
            return Type::Array;
        default:
            return Type::Object;
    }
}

bool AmfValue::toBool() const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(_data);
        case Type::Integer:
            return std::get<std::int64_t>(_data) != 0;
        case Type::Double: {
            double d = std::get<double>(_data);
            return d != 0 && !std::isnan(d);
        }
        case Type::String:
            return !std::get<Text>(_data).text.isEmpty();
        case Type::Undefined:
        case Type::Null:
            return false;
        default:
            return true;
    }
}

std::int64_t AmfValue::toInt(std::int64_t fallback) const {
    switch (type()) {
        case Type::Integer:
            return std::get<std::int64_t>(_data);
        case Type::Double:
            return clampToInt(std::get<double>(_data), fallback);
        case Type::Bool:
            return std::get<bool>(_data) ? 1 : 0;
        case Type::String: {
            const QString trimmed = std::get<Text>(_data).text.trimmed();
            bool ok = false;
            qlonglong whole = trimmed.toLongLong(&ok);
            if (ok) return whole;
            double d = trimmed.toDouble(&ok);
            return ok ? clampToInt(d, fallback) : fallback;
        }
        default:
            return fallback;
    }
}

double AmfValue::toDouble(double fallback) const {
    switch (type()) {
        case Type::Integer:
            return static_cast<double>(std::get<std::int64_t>(_data));
        case Type::Double:
            return std::get<double>(_data);
        case Type::Bool:
            return std::get<bool>(_data) ? 1 : 0;
        case Type::Date:
            return std::get<Date>(_data).ms;
        case Type::String: {
            bool ok = false;
            double d = std::get<Text>(_data).text.trimmed().toDouble(&ok);
            return ok ? d : fallback;
        }
        default:
            return fallback;
    }
}

QString AmfValue::toString() const {
    switch (type()) {
        case Type::String:
        case Type::Xml:
        case Type::XmlDocument:
            return std::get<Text>(_data).text;
        case Type::Integer:
            return QString::number(std::get<std::int64_t>(_data));
        case Type::Double:
            return QString::number(std::get<double>(_data), 'g', std::numeric_limits<double>::digits10 + 2);
        case Type::Bool:
            return std::get<bool>(_data) ? QStringLiteral("true") : QStringLiteral("false");
        default:
            return {};
    }
}

QByteArray AmfValue::toByteArray() const {
    if (auto bytes = std::get_if<QByteArray>(&_data)) return *bytes;
    return {};
}

double AmfValue::dateMs() const {
    if (auto date = std::get_if<Date>(&_data)) return date->ms;
    return 0;
}

const AmfValue::Members& AmfValue::members() const {
    if (auto object = std::get_if<std::shared_ptr<Object>>(&_data)) return (*object)->members;
    if (auto array = std::get_if<std::shared_ptr<Array>>(&_data)) return (*array)->associative;
    return noMembers();
}

const AmfValue::List& AmfValue::list() const {
    if (auto array = std::get_if<std::shared_ptr<Array>>(&_data)) return (*array)->dense;
    return noList();
}

QString AmfValue::className() const {
    if (auto object = std::get_if<std::shared_ptr<Object>>(&_data)) return (*object)->className;
    return {};
}

bool AmfValue::isDynamic() const {
    if (auto object = std::get_if<std::shared_ptr<Object>>(&_data)) return (*object)->dynamic;
    return false;
}

int AmfValue::sealedCount() const {
    if (auto object = std::get_if<std::shared_ptr<Object>>(&_data)) return (*object)->sealedCount;
    return 0;
}

std::size_t AmfValue::size() const {
    if (auto object = std::get_if<std::shared_ptr<Object>>(&_data)) return (*object)->members.size();
    if (auto array = std::get_if<std::shared_ptr<Array>>(&_data)) return (*array)->dense.size();
    return 0;
}

bool AmfValue::contains(const QString& key) const {
    for (const auto& member : members())
        if (member.first == key) return true;
    return false;
}

QStringList AmfValue::keys() const {
    QStringList result;
    for (const auto& member : members()) result.append(member.first);
    return result;
}

const AmfValue& AmfValue::operator[](const QString& key) const {
    for (const auto& member : members())
        if (member.first == key) return member.second;
    return undefinedValue();
}

const AmfValue& AmfValue::operator[](std::size_t index) const {
    const List& dense = list();
    return index < dense.size() ? dense[index] : undefinedValue();
}

const AmfValue& AmfValue::operator[](int index) const {
    return index < 0 ? undefinedValue() : (*this)[static_cast<std::size_t>(index)];
}

AmfValue::Array& AmfValue::mutableArray() {
    if (isUndefined()) _data = std::make_shared<Array>();
    auto& node = std::get<std::shared_ptr<Array>>(_data);
    if (node.use_count() > 1) node = std::make_shared<Array>(*node);
    return *node;
}

AmfValue::Object& AmfValue::mutableObject() {
    if (isUndefined()) _data = std::make_shared<Object>();
    auto& node = std::get<std::shared_ptr<Object>>(_data);
    if (node.use_count() > 1) node = std::make_shared<Object>(*node);
    return *node;
}

AmfValue& AmfValue::insert(const QString& key, AmfValue value) {
    Members* target = nullptr;
    if (isArray()) {
        target = &mutableArray().associative;
    } else if (isObject() || isUndefined()) {
        target = &mutableObject().members;
    } else {
        return *this;
    }
    for (auto& member : *target) {
        if (member.first == key) {
            member.second = std::move(value);
            return *this;
        }
    }
    target->emplace_back(key, std::move(value));
    return *this;
}

AmfValue& AmfValue::append(AmfValue value) {
    if (isArray() || isUndefined()) mutableArray().dense.push_back(std::move(value));
    return *this;
}

const void* AmfValue::identity() const {
    if (auto object = std::get_if<std::shared_ptr<Object>>(&_data)) return object->get();
    if (auto array = std::get_if<std::shared_ptr<Array>>(&_data)) return array->get();
    return nullptr;
}

bool AmfValue::operator==(const AmfValue& other) const {
    if (type() != other.type()) return false;
    switch (type()) {
        case Type::Undefined:
        case Type::Null:
            return true;
        case Type::Bool:
            return std::get<bool>(_data) == std::get<bool>(other._data);
        case Type::Integer:
            return std::get<std::int64_t>(_data) == std::get<std::int64_t>(other._data);
        case Type::Double: {
            double a = std::get<double>(_data), b = std::get<double>(other._data);
            return a == b || (std::isnan(a) && std::isnan(b));
        }
        case Type::Date:
            return std::get<Date>(_data).ms == std::get<Date>(other._data).ms;
        case Type::ByteArray:
            return std::get<QByteArray>(_data) == std::get<QByteArray>(other._data);
        case Type::Array: {
            const Array& a = *std::get<std::shared_ptr<Array>>(_data);
            const Array& b = *std::get<std::shared_ptr<Array>>(other._data);
            return &a == &b || (a.dense == b.dense && a.associative == b.associative);
        }
        case Type::Object: {
            const Object& a = *std::get<std::shared_ptr<Object>>(_data);
            const Object& b = *std::get<std::shared_ptr<Object>>(other._data);
            return &a == &b || (a.className == b.className && a.dynamic == b.dynamic &&
                                a.sealedCount == b.sealedCount && a.members == b.members);
        }
        default:
            return std::get<Text>(_data).text == std::get<Text>(other._data).text;
    }
}

}  // namespace platform
