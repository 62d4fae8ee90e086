#include "platform/log/Log.h"

#include <QFile>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace platform {

namespace {
struct Sinks {
    std::recursive_mutex mutex;  // workers (unpacking, scoring) log too
    std::function<void(const QString&)> capture;
    QFile file;
};

Sinks& sinks() {
    static Sinks s;
    return s;
}

std::atomic<bool> g_verbose{false};

void write(const QString& line, bool detail) {
    Sinks& s = sinks();
    const std::lock_guard lock(s.mutex);
    if (s.capture) {
        s.capture(line);
        return;
    }
    const QByteArray text = line.toUtf8() + '\n';
    if (s.file.isOpen()) {
        s.file.write(text);
        s.file.flush();
    }
    if (!detail || g_verbose) std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
}
}  // namespace

void log(const QString& line) { write(line, false); }
void logDetail(const QString& line) { write(line, true); }

bool isVerbose() { return g_verbose; }
void setVerbose(bool verbose) { g_verbose = verbose; }

bool setLogFile(const QString& path) {
    Sinks& s = sinks();
    const std::lock_guard lock(s.mutex);
    s.file.close();
    if (path.isEmpty()) return true;
    s.file.setFileName(path);
    return s.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

void setLogSink(std::function<void(const QString&)> sink) {
    const std::lock_guard lock(sinks().mutex);
    sinks().capture = std::move(sink);
}

}  // namespace platform
