#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

using TimerId = std::uint64_t;  // 0 is never a live timer

// Every delay, interval, frame tick and "now" of the program goes through the one Clock, so a test
// can step time with ManualClock::advance instead of waiting.
class Clock {
public:
    static constexpr int kFrameIntervalMs = 16;

    virtual ~Clock() = default;

    // The clock of the running program. Tests install a ManualClock before anything starts timers.
    static Clock& instance();
    static void install(std::unique_ptr<Clock> clock);
    // Changes with every install, so a timer never cancels an id on a clock that did not set it.
    static std::uint64_t generation();

    virtual TimerId setTimeout(std::int64_t ms, std::function<void()> fn) = 0;
    virtual TimerId setInterval(std::int64_t ms, std::function<void()> fn) = 0;
    // Called every frame with the milliseconds since the previous tick of this listener.
    virtual TimerId onFrame(std::function<void(std::int64_t elapsedMs)> fn) = 0;
    // An interval of the display engine (an animation's steps): held with the frame ticks.
    virtual TimerId setAnimationInterval(std::int64_t ms, std::function<void()> fn) = 0;
    // While the display engine is stopped (the app in the background) frame ticks and animation
    // intervals hold where they are, and go on from there when it starts again: the time between
    // counts for none of them. Other timers run on.
    virtual void holdEngine(bool held) = 0;
    virtual bool isEngineHeld() const = 0;
    // Cancelling an unknown or finished id does nothing; a timer may cancel itself while firing.
    virtual void cancel(TimerId id) = 0;
    virtual bool isActive(TimerId id) const = 0;

    // Monotonic milliseconds since the clock started.
    virtual std::int64_t nowMs() const = 0;
    // Wall time: milliseconds since 1970-01-01 UTC.
    virtual std::int64_t wallTimeMs() const = 0;
    std::int64_t wallTimeSeconds() const { return wallTimeMs() / 1000; }
    // Offset of the device's local time from UTC at the given wall time, in seconds.
    virtual int localOffsetSeconds(std::int64_t wallSeconds) const;
};

// A timer tied to its owner's lifetime: cancelled when replaced, reset or destroyed.
class Timer final {
public:
    Timer() = default;
    ~Timer() { stop(); }
    Timer(Timer&& other) noexcept : _id(other._id), _generation(other._generation) { other._id = 0; }
    Timer& operator=(Timer&& other) noexcept;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void start(std::int64_t ms, std::function<void()> fn);
    void startInterval(std::int64_t ms, std::function<void()> fn);
    void startFrames(std::function<void(std::int64_t elapsedMs)> fn);
    void startAnimation(std::int64_t ms, std::function<void()> fn);
    void stop();
    bool isActive() const;

private:
    TimerId _id = 0;
    std::uint64_t _generation = 0;
};

}  // namespace platform
