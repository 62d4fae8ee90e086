#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/anim/Easing.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/WeakRef.h"
#include "platform/time/Clock.h"

namespace platform {

// Animates properties of one display object over a duration in seconds on the Clock's frame ticks.
// The start values are taken at the first tick. A tween whose target is released stops at its
// next tick without touching it and without calling onComplete; destroying the tween stops it too.
//
//   _fade = std::make_unique<Tween>(bar, 0.5, Easing::StrongEaseOut);
//   _fade->fadeTo(0).onComplete([this] { _bar->setVisible(false); }).start();
//
// or, owned by nobody until it ends: Tween::run(bar, 0.5, Easing::StrongEaseOut).fadeTo(1);
class Tween final {
public:
    Tween(DisplayObject* target, double seconds, Easing easing = Easing::Linear);
    ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& fadeTo(double alpha);
    Tween& moveTo(double x, double y);
    Tween& moveXTo(double x);
    Tween& moveYTo(double y);
    Tween& scaleTo(double scale);  // both axes
    Tween& onComplete(std::function<void()> fn);

    // Starts (or restarts) from the target's values at the next tick.
    void start();
    // Stops where it is; onComplete is not called.
    void cancel();
    bool isRunning() const { return _frames.isActive(); }
    DisplayObject* target() const { return _target.get(); }

    // A started tween that owns itself until it completes, is cancelled or loses its target.
    static Tween& run(DisplayObject* target, double seconds, Easing easing = Easing::Linear);
    // Cancels the self-owned tweens of a target.
    static void cancelTweensOf(const DisplayObject* target);

private:
    enum class Property { Alpha, X, Y, ScaleX, ScaleY };
    struct Channel {
        Property property;
        double to;
        double from = 0;
    };

    Tween& animate(Property property, double to);
    void tick(std::int64_t elapsedMs);
    void finished();  // drops a self-owned tween
    static double read(const DisplayObject& target, Property property);
    static void write(DisplayObject& target, Property property, double value);

    WeakRef<DisplayObject> _target;
    double _durationMs;
    Easing _easing;
    std::vector<Channel> _channels;
    std::function<void()> _onComplete;
    Timer _frames;
    std::int64_t _elapsedMs = 0;
    bool _captured = false;
    bool _selfOwned = false;
};

}  // namespace platform
