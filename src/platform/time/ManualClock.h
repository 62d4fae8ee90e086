#pragma once

#include <map>

#include "platform/time/Clock.h"

namespace platform {

// A clock that only moves when told: advance(ms) fires every due timer in time order.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t wallStartMs = 1767225600000);  // 2026-01-01 00:00:00 UTC

    TimerId setTimeout(std::int64_t ms, std::function<void()> fn) override;
    TimerId setInterval(std::int64_t ms, std::function<void()> fn) override;
    TimerId onFrame(std::function<void(std::int64_t elapsedMs)> fn) override;
    TimerId setAnimationInterval(std::int64_t ms, std::function<void()> fn) override;
    void holdEngine(bool held) override;
    bool isEngineHeld() const override { return _engineHeld; }
    void cancel(TimerId id) override;
    bool isActive(TimerId id) const override;
    std::int64_t nowMs() const override { return _now; }
    std::int64_t wallTimeMs() const override { return _wallStart + _now; }
    int localOffsetSeconds(std::int64_t) const override { return _localOffset; }

    void advance(std::int64_t ms);
    void setWallTimeMs(std::int64_t wallMs) { _wallStart = wallMs - _now; }
    void setLocalOffsetSeconds(int seconds) { _localOffset = seconds; }
    std::size_t pendingCount() const { return _timers.size(); }

private:
    struct Entry {
        std::int64_t due = 0;
        std::int64_t interval = 0;  // 0 for a one-shot
        std::int64_t lastFire = 0;
        bool frame = false;
        bool engine = false;  // a frame tick or an animation interval
        bool held = false;    // then due and lastFire count from the hold
        std::function<void()> fn;
        std::function<void(std::int64_t)> frameFn;
    };
    TimerId add(Entry entry);
    void hold(Entry& entry);

    std::int64_t _now = 0;
    std::int64_t _wallStart;
    bool _engineHeld = false;
    int _localOffset = 8 * 3600;  // the pupils' devices run on China Standard Time
    TimerId _next = 1;
    std::map<TimerId, Entry> _timers;
};

}  // namespace platform
