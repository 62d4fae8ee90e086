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
// Whether anything takes details now; without it a detail line costs a few loads.
std::atomic<bool> g_detailsTaken{false};

void updateDetailsTaken(const Sinks& s) {
    g_detailsTaken = g_verbose || s.file.isOpen() || bool(s.capture);
}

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
        if (!detail) s.file.flush();  // details stay buffered until the next event
    }
    if (!detail || g_verbose) std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
}
}  // namespace

void log(const QString& line) {
    write(line, false);
}
void logDetail(const QString& line) {
    if (g_detailsTaken) write(line, true);
}

bool isVerbose() {
    return g_verbose;
}
void setVerbose(bool verbose) {
    const std::lock_guard lock(sinks().mutex);
    g_verbose = verbose;
    updateDetailsTaken(sinks());
}

bool setLogFile(const QString& path) {
    Sinks& s = sinks();
    const std::lock_guard lock(s.mutex);
    s.file.close();
    if (!path.isEmpty()) {
        s.file.setFileName(path);
        s.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
    }
    updateDetailsTaken(s);
    return path.isEmpty() || s.file.isOpen();
}

void setLogSink(std::function<void(const QString&)> sink) {
    const std::lock_guard lock(sinks().mutex);
    sinks().capture = std::move(sink);
    updateDetailsTaken(sinks());
}

}  // namespace platform
