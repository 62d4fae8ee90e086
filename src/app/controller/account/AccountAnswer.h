#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <cmath>
#include <cstdint>
#include <optional>

#include "manager/StateManager.h"
#include "model/Student.h"

namespace platform {
class TextField;
}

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
    // The row fields of a login or registration answer: the member id, the user name and "updated".
    static Student account(const QVariantMap& results) {
        Student student;
        student.id = integer(results, QStringLiteral("id"));
        student.username = text(results, QStringLiteral("name"));
        student.createTime = time(results, QStringLiteral("updated"));
        return student;
    }
    // A login or registration answer: on success the message line is emptied, the account is written
    // over the student row and into the shared state and returned; on failure the line shows the
    // server's message and nothing is stored.
    static std::optional<Student> storeAccount(const QVariant& answer, platform::TextField* message);
    static std::optional<QString> text(const QVariant& value) {
        if (!value.isValid() || value.isNull()) return std::nullopt;
        return value.toString();
    }
};

}  // namespace app
