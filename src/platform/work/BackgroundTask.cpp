#include "platform/work/BackgroundTask.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>
#include <atomic>

namespace platform {

namespace {
std::atomic<int> pending{0};
}

BackgroundTask::BackgroundTask() : _alive(std::make_shared<bool>(true)) {}

BackgroundTask::~BackgroundTask() {
    *_alive = false;
    if (_thread) _thread->wait();
    if (_running) --pending;
}

int BackgroundTask::pendingCount() {
    return pending.load();
}

void BackgroundTask::start(std::function<void()> work, std::function<void()> done) {
    if (_thread) _thread->wait();
    _running = true;
    ++pending;
    _thread.reset(QThread::create([this, alive = _alive, work = std::move(work), done = std::move(done)]() mutable {
        try {
            work();
        } catch (...) {
        }
        // Queued to the application thread; a task that went meanwhile is not touched. done may
        // release the task, so nothing follows it.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, alive = std::move(alive), done = std::move(done)] {
                if (!*alive) return;
                _running = false;
                --pending;
                done();
            },
            Qt::QueuedConnection);
    }));
    _thread->start();
}

void runDetached(std::function<void()> work) {
    QThreadPool::globalInstance()->start(std::move(work));
}

}  // namespace platform
