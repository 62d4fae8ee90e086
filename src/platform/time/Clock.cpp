#include "platform/time/Clock.h"

#include <QDateTime>
#include <QTimeZone>

#include "platform/time/RealClock.h"

namespace platform {

namespace {
std::unique_ptr<Clock>& slot() {
    static std::unique_ptr<Clock> clock;
    return clock;
}

std::uint64_t& generationSlot() {
    static std::uint64_t generation = 1;
    return generation;
}
}  // namespace

Clock& Clock::instance() {
    auto& clock = slot();
    if (!clock) clock = std::make_unique<RealClock>();
    return *clock;
}

void Clock::install(std::unique_ptr<Clock> clock) {
    slot() = std::move(clock);
    ++generationSlot();
}

std::uint64_t Clock::generation() { return generationSlot(); }

int Clock::localOffsetSeconds(std::int64_t wallSeconds) const {
    return QDateTime::fromSecsSinceEpoch(wallSeconds).offsetFromUtc();
}

Timer& Timer::operator=(Timer&& other) noexcept {
    if (this != &other) {
        stop();
        _id = other._id;
        _generation = other._generation;
        other._id = 0;
    }
    return *this;
}

void Timer::start(std::int64_t ms, std::function<void()> fn) {
    stop();
    // Clear our id before the callback runs, so the callback may restart this timer.
    _id = Clock::instance().setTimeout(ms, [this, fn = std::move(fn)] {
        _id = 0;
        fn();
    });
    _generation = Clock::generation();
}

void Timer::startInterval(std::int64_t ms, std::function<void()> fn) {
    stop();
    _id = Clock::instance().setInterval(ms, std::move(fn));
    _generation = Clock::generation();
}

void Timer::startFrames(std::function<void(std::int64_t)> fn) {
    stop();
    _id = Clock::instance().onFrame(std::move(fn));
    _generation = Clock::generation();
}

void Timer::startAnimation(std::int64_t ms, std::function<void()> fn) {
    stop();
    _generation = Clock::generation();
    _id = Clock::instance().setAnimationInterval(ms, std::move(fn));
}

void Timer::stop() {
    if (_id != 0 && _generation == Clock::generation()) Clock::instance().cancel(_id);
    _id = 0;
}

bool Timer::isActive() const {
    return _id != 0 && _generation == Clock::generation() && Clock::instance().isActive(_id);
}

}  // namespace platform
