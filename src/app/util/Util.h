#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>

namespace app {

// Whole seconds since 1970-01-01 UTC, the milliseconds cut off.
std::int64_t getTimestamp();

// One diagnostic line.
void debug(const QString& text);

// One diagnostic line per field, nested maps and lists walked after their own line.
void parseObject(const QVariant& object, const QString& indent = {});

}  // namespace app
