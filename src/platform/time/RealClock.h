#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <map>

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
    void cancel(TimerId id) override;
    bool isActive(TimerId id) const override;
    std::int64_t nowMs() const override { return _elapsed.elapsed(); }
    std::int64_t wallTimeMs() const override;

private:
    TimerId start(std::int64_t ms, bool repeat, std::function<void()> fn);

    QElapsedTimer _elapsed;
    TimerId _next = 1;
    std::map<TimerId, QTimer*> _timers;
};

}  // namespace platform
