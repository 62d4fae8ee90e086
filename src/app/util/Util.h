#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>

namespace app {

// Whole seconds since 1970-01-01 UTC, the milliseconds cut off.
std::int64_t getTimestamp();

// One diagnostic line: a warning or a notable step, shown on the console.
void debug(const QString& text);
// One line of detail (statement texts, per-call lines): the log file, the console only when verbose.
void trace(const QString& text);

// One diagnostic line per field, nested maps and lists walked after their own line.
void parseObject(const QVariant& object, const QString& indent = {});

}  // namespace app
