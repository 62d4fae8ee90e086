#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <cmath>
#include <cstdint>
#include <optional>

#include "manager/StateManager.h"

namespace app {

// Reads the members of a service answer with the types the student row and the shared state keep:
// a missing number reads 0, a missing text stays absent.
class AccountAnswer final {
public:
    AccountAnswer() = delete;

    static QVariantMap results(const QVariant& answer) {
        return answer.toMap().value(QStringLiteral("results")).toMap();
    }
    static QString message(const QVariant& answer) {
        return answer.toMap().value(QStringLiteral("err_msg")).toString();
    }
    static int integer(const QVariantMap& record, const QString& key) {
        return StateManager::toInt(record.value(key));
    }
    static std::int64_t time(const QVariantMap& record, const QString& key) {
        bool ok = false;
        const double number = record.value(key).toDouble(&ok);
        return ok && std::isfinite(number) ? static_cast<std::int64_t>(std::trunc(number)) : 0;
    }
    static std::optional<QString> text(const QVariantMap& record, const QString& key) {
        return text(record.value(key));
    }
    static std::optional<QString> text(const QVariant& value) {
        if (!value.isValid() || value.isNull()) return std::nullopt;
        return value.toString();
    }
};

}  // namespace app
