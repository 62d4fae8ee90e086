#include "platform/log/Log.h"

#include <cstdio>

namespace platform {

namespace {
std::function<void(const QString&)>& sinkSlot() {
    static std::function<void(const QString&)> sink;
    return sink;
}
}  // namespace

void log(const QString& line) {
    if (auto& sink = sinkSlot()) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

void setLogSink(std::function<void(const QString&)> sink) { sinkSlot() = std::move(sink); }

}  // namespace platform
