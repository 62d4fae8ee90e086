#include "platform/time/ManualClock.h"

#include <limits>

namespace platform {

ManualClock::ManualClock(std::int64_t wallStartMs) : _wallStart(wallStartMs) {}

TimerId ManualClock::add(Entry entry) {
    TimerId id = _next++;
    if (entry.engine && _engineHeld) hold(entry);
    _timers.emplace(id, std::move(entry));
    return id;
}

TimerId ManualClock::setTimeout(std::int64_t ms, std::function<void()> fn) {
    Entry entry;
    entry.due = _now + std::max<std::int64_t>(ms, 0);
    entry.fn = std::move(fn);
    return add(std::move(entry));
}

TimerId ManualClock::setInterval(std::int64_t ms, std::function<void()> fn) {
    Entry entry;
    entry.interval = std::max<std::int64_t>(ms, 1);
    entry.due = _now + entry.interval;
    entry.fn = std::move(fn);
    return add(std::move(entry));
}

TimerId ManualClock::onFrame(std::function<void(std::int64_t)> fn) {
    Entry entry;
    entry.interval = kFrameIntervalMs;
    entry.due = _now + kFrameIntervalMs;
    entry.lastFire = _now;
    entry.frame = true;
    entry.engine = true;
    entry.frameFn = std::move(fn);
    return add(std::move(entry));
}

TimerId ManualClock::setAnimationInterval(std::int64_t ms, std::function<void()> fn) {
    Entry entry;
    entry.interval = std::max<std::int64_t>(ms, 1);
    entry.due = _now + entry.interval;
    entry.engine = true;
    entry.fn = std::move(fn);
    return add(std::move(entry));
}

// A held entry keeps its times relative to the moment of the hold.
void ManualClock::hold(Entry& entry) {
    entry.held = true;
    entry.due -= _now;
    entry.lastFire -= _now;
}

void ManualClock::holdEngine(bool held) {
    if (held == _engineHeld) return;
    _engineHeld = held;
    for (auto& [id, entry] : _timers) {
        if (!entry.engine) continue;
        if (held) {
            hold(entry);
        } else {
            entry.held = false;
            entry.due += _now;
            entry.lastFire += _now;
        }
    }
}

void ManualClock::cancel(TimerId id) { _timers.erase(id); }

bool ManualClock::isActive(TimerId id) const { return _timers.count(id) != 0; }

void ManualClock::advance(std::int64_t ms) {
    const std::int64_t target = _now + std::max<std::int64_t>(ms, 0);
    for (;;) {
        // Earliest due timer; ties fire in the order they were set.
        TimerId nextId = 0;
        std::int64_t nextDue = std::numeric_limits<std::int64_t>::max();
        for (const auto& [id, entry] : _timers) {
            if (!entry.held && entry.due < nextDue) {
                nextDue = entry.due;
                nextId = id;
            }
        }
        if (nextId == 0 || nextDue > target) break;
        _now = nextDue;
        Entry& entry = _timers.at(nextId);
        if (entry.interval == 0) {
            auto fn = std::move(entry.fn);
            _timers.erase(nextId);
            fn();
            continue;
        }
        entry.due += entry.interval;
        if (entry.frame) {
            std::int64_t elapsed = _now - entry.lastFire;
            entry.lastFire = _now;
            auto fn = entry.frameFn;  // a copy: the callback may cancel its own timer
            fn(elapsed);
        } else {
            auto fn = entry.fn;
            fn();
        }
    }
    _now = target;
}

}  // namespace platform
