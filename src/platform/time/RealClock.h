#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <map>
#include <memory>

#include "platform/time/Clock.h"

class QTimer;

namespace platform {

// The production clock, on Qt's event loop.
class RealClock final : public QObject, public Clock {
public:
    RealClock();
    ~RealClock() override;

    TimerId setTimeout(std::int64_t ms, std::function<void()> fn) override;
    TimerId setInterval(std::int64_t ms, std::function<void()> fn) override;
    TimerId onFrame(std::function<void(std::int64_t elapsedMs)> fn) override;
    TimerId setAnimationInterval(std::int64_t ms, std::function<void()> fn) override;
    void holdEngine(bool held) override;
    bool isEngineHeld() const override { return _engineHeld; }
    void cancel(TimerId id) override;
    bool isActive(TimerId id) const override;
    std::int64_t nowMs() const override { return _elapsed.elapsed(); }
    std::int64_t wallTimeMs() const override;

private:
    struct Slot {
        QTimer* timer = nullptr;
        bool engine = false;
        std::shared_ptr<std::int64_t> lastFrame;  // a frame tick's previous time
    };
    TimerId start(std::int64_t ms, bool repeat, std::function<void()> fn, bool engine = false,
                  std::shared_ptr<std::int64_t> lastFrame = nullptr);

    QElapsedTimer _elapsed;
    TimerId _next = 1;
    std::map<TimerId, Slot> _timers;
    bool _engineHeld = false;
    std::int64_t _heldAt = 0;
};

}  // namespace platform
