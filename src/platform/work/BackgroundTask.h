#pragma once

#include <QThread>
#include <functional>
#include <memory>

namespace platform {

// Work that takes longer than a frame and touches no application state, run on a thread of its
// own; its result reaches done on the application thread through a queued call. The task waits
// for its work when it goes, and done is never called after that. One run at a time per task.
class BackgroundTask final {
public:
    BackgroundTask();
    ~BackgroundTask();
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    // work must catch what it throws; a throw is swallowed and done gets a default Result.
    template <class Result>
    void run(std::function<Result()> work, std::function<void(Result)> done) {
        auto result = std::make_shared<Result>();
        start([work = std::move(work), result] { *result = work(); },
              [done = std::move(done), result] { done(std::move(*result)); });
    }

    bool isRunning() const { return _running; }
    // Tasks whose done is still to come, over the whole program: what a test waits for.
    static int pendingCount();

private:
    void start(std::function<void()> work, std::function<void()> done);

    std::shared_ptr<bool> _alive;  // read and cleared on the application thread only
    std::unique_ptr<QThread> _thread;
    bool _running = false;
};

// Work that nobody waits for, on a pooled thread; it must catch what it throws.
void runDetached(std::function<void()> work);

// Lets go of a large value (thousands of rows) on a worker: freeing it takes longer than a frame.
template <class T>
void releaseOnWorker(T value) {
    runDetached([value = std::move(value)]() mutable { T gone = std::move(value); });
}

}  // namespace platform
