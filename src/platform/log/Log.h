#pragma once

#include <QString>
#include <functional>

namespace platform {

// Free-text diagnostic lines without levels. Never pass a password here.
void log(const QString& line);

// Tests capture lines; nullptr restores writing to stderr.
void setLogSink(std::function<void(const QString&)> sink);

}  // namespace platform
