/*
 * Turns AMF values into JSON and back by walking nested arrays and objects recursively. The two
 * directions are not exact inverses: toJson writes byte arrays as base64 text, dates as numbers
 * and password members of objects as a mask, and fromJson has no way to tell these from ordinary
 * strings and numbers.
 */
#include "JsonAmf.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>

namespace gateway {

using platform::AmfValue;

QJsonValue toJson(const AmfValue& value) {
    switch (value.type()) {
        case AmfValue::Type::Undefined:
        case AmfValue::Type::Null:
            return QJsonValue::Null;
        case AmfValue::Type::Bool:
            return value.toBool();
        case AmfValue::Type::Integer:
            return static_cast<qint64>(value.toInt());
        case AmfValue::Type::Double:
            return value.toDouble();
        case AmfValue::Type::Date:
            return value.dateMs();
        case AmfValue::Type::ByteArray:
            return QString::fromLatin1(value.toByteArray().toBase64());
        case AmfValue::Type::Array: {
            QJsonArray array;
            for (const auto& item : value.list()) array.append(toJson(item));
            // An AMF array can hold named members beside its dense items, which a JSON array
            // cannot. With members present the result is an object, its items under "dense";
            // without them it stays a plain array.
            if (value.members().empty()) return array;
            QJsonObject object;
            object.insert(QStringLiteral("dense"), array);
            for (const auto& [key, item] : value.members()) object.insert(key, toJson(item));
            return object;
        }
        case AmfValue::Type::Object: {
            QJsonObject object;
            for (const auto& [key, item] : value.members()) {
                // Matches anywhere in the name and in any case, so "newPassword" is masked too,
                // whatever the type of its value.
                if (key.contains(QLatin1String("password"), Qt::CaseInsensitive))
                    object.insert(key, QStringLiteral("***"));
                else
                    object.insert(key, toJson(item));
            }
            return object;
        }
        default:
            return value.toString();
    }
}

AmfValue fromJson(const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::Bool:
            return AmfValue(value.toBool());
        case QJsonValue::Double: {
            const double d = value.toDouble();
            // Below 9e15 a double still holds whole numbers exactly, so the cast loses nothing:
            // 5.0 becomes integer 5, while 2.5 and 1e16 stay doubles.
            if (std::floor(d) == d && std::fabs(d) < 9e15) return AmfValue(static_cast<std::int64_t>(d));
            return AmfValue(d);
        }
        case QJsonValue::String:
            return AmfValue(value.toString());
        case QJsonValue::Array: {
            AmfValue array = AmfValue::array();
            for (const QJsonValue& item : value.toArray()) array.append(fromJson(item));
            return array;
        }
        case QJsonValue::Object: {
            AmfValue object = AmfValue::object();
            const QJsonObject source = value.toObject();
            for (auto it = source.begin(); it != source.end(); ++it)
                object.insert(it.key(), fromJson(it.value()));
            return object;
        }
        default:
            return AmfValue(nullptr);
    }
}

}  // namespace gateway
