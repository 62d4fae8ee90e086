#include "util/Util.h"

#include "platform/log/Log.h"
#include "platform/time/Clock.h"

namespace app {

std::int64_t getTimestamp() { return platform::Clock::instance().wallTimeMs() / 1000; }

void debug(const QString& text) { platform::log(text); }
void trace(const QString& text) { platform::logDetail(text); }

namespace {
QString textOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QVariantMap: return QStringLiteral("[object Object]");
    case QMetaType::QVariantList: return QStringLiteral("[object Array]");
    default: return value.isValid() ? value.toString() : QStringLiteral("undefined");
    }
}
}  // namespace

void parseObject(const QVariant& object, const QString& indent) {
    if (object.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = object.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            trace(indent + it.key() + " : " + textOf(it.value()));
            parseObject(it.value(), indent + "  ");
        }
    } else if (object.typeId() == QMetaType::QVariantList) {
        const QVariantList list = object.toList();
        for (qsizetype i = 0; i < list.size(); ++i) {
            trace(indent + QString::number(i) + " : " + textOf(list[i]));
            parseObject(list[i], indent + "  ");
        }
    }
}

}  // namespace app
