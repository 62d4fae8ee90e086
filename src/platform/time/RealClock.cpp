#include "platform/time/RealClock.h"

#include <QDateTime>
#include <QTimer>

namespace platform {

RealClock::RealClock() { _elapsed.start(); }

RealClock::~RealClock() {
    for (auto& [id, slot] : _timers) delete slot.timer;
}

TimerId RealClock::start(std::int64_t ms, bool repeat, std::function<void()> fn, bool engine,
                         std::shared_ptr<std::int64_t> lastFrame) {
    TimerId id = _next++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(!repeat);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(static_cast<int>(std::max<std::int64_t>(ms, repeat ? 1 : 0)));
    _timers.emplace(id, Slot{timer, engine, std::move(lastFrame)});
    QObject::connect(timer, &QTimer::timeout, this, [this, id, repeat, fn = std::move(fn)] {
        auto keep = fn;  // the callback may cancel this timer, which deletes the lambda
        if (!repeat) cancel(id);
        keep();
    });
    if (!(engine && _engineHeld)) timer->start();
    return id;
}

TimerId RealClock::setTimeout(std::int64_t ms, std::function<void()> fn) {
    return start(ms, false, std::move(fn));
}

TimerId RealClock::setInterval(std::int64_t ms, std::function<void()> fn) {
    return start(ms, true, std::move(fn));
}

TimerId RealClock::onFrame(std::function<void(std::int64_t)> fn) {
    auto last = std::make_shared<std::int64_t>(nowMs());
    return start(
        kFrameIntervalMs, true,
        [this, last, fn = std::move(fn)] {
            std::int64_t now = nowMs();
            std::int64_t elapsed = now - *last;
            *last = now;
            fn(elapsed);
        },
        true, last);
}

TimerId RealClock::setAnimationInterval(std::int64_t ms, std::function<void()> fn) {
    return start(ms, true, std::move(fn), true);
}

void RealClock::holdEngine(bool held) {
    if (held == _engineHeld) return;
    _engineHeld = held;
    if (held) _heldAt = nowMs();
    const std::int64_t away = nowMs() - _heldAt;
    for (auto& [id, slot] : _timers) {
        if (!slot.engine) continue;
        if (held) {
            slot.timer->stop();
        } else {
            // The time away counts for no frame.
            if (slot.lastFrame) *slot.lastFrame += away;
            slot.timer->start();
        }
    }
}

void RealClock::cancel(TimerId id) {
    auto it = _timers.find(id);
    if (it == _timers.end()) return;
    it->second.timer->stop();
    it->second.timer->deleteLater();
    _timers.erase(it);
}

bool RealClock::isActive(TimerId id) const { return _timers.count(id) != 0; }

std::int64_t RealClock::wallTimeMs() const { return QDateTime::currentMSecsSinceEpoch(); }

}  // namespace platform
