#include "platform/anim/Tween.h"

#include <algorithm>

namespace platform {

namespace {
// Never destroyed: a tween still running at exit must not stop its timer on a clock that static
// destruction has already taken down.
std::vector<std::unique_ptr<Tween>>& selfOwned() {
    static auto* tweens = new std::vector<std::unique_ptr<Tween>>;
    return *tweens;
}
}  // namespace

Tween::Tween(DisplayObject* target, double seconds, Easing easing)
    : _target(target), _durationMs(std::max(0.0, seconds * 1000)), _easing(easing) {}

Tween::~Tween() = default;

Tween& Tween::animate(Property property, double to) {
    for (Channel& c : _channels)
        if (c.property == property) {
            c.to = to;
            return *this;
        }
    _channels.push_back({property, to});
    return *this;
}

Tween& Tween::fadeTo(double alpha) {
    return animate(Property::Alpha, alpha);
}

Tween& Tween::moveTo(double x, double y) {
    return animate(Property::X, x).animate(Property::Y, y);
}

Tween& Tween::moveXTo(double x) {
    return animate(Property::X, x);
}

Tween& Tween::moveYTo(double y) {
    return animate(Property::Y, y);
}

Tween& Tween::scaleTo(double scale) {
    return animate(Property::ScaleX, scale).animate(Property::ScaleY, scale);
}

Tween& Tween::onComplete(std::function<void()> fn) {
    _onComplete = std::move(fn);
    return *this;
}

void Tween::start() {
    _elapsedMs = 0;
    _captured = false;
    _frames.startFrames([this](std::int64_t elapsed) { tick(elapsed); });
}

void Tween::cancel() {
    _frames.stop();
    finished();
}

void Tween::tick(std::int64_t elapsedMs) {
    DisplayObject* target = _target.get();
    if (!target) {
        cancel();
        return;
    }
    if (!_captured) {
        for (Channel& c : _channels) c.from = read(*target, c.property);
        _captured = true;
    }
    _elapsedMs += elapsedMs;
    double progress = _durationMs <= 0 ? 1.0 : std::min(1.0, _elapsedMs / _durationMs);
    double eased = ease(_easing, progress);
    for (const Channel& c : _channels) write(*target, c.property, c.from + (c.to - c.from) * eased);
    if (progress < 1.0) return;
    _frames.stop();
    auto done = std::move(_onComplete);
    finished();  // may destroy this tween
    if (done) done();
}

void Tween::finished() {
    if (!_selfOwned) return;
    auto& tweens = selfOwned();
    auto it = std::find_if(tweens.begin(), tweens.end(), [this](const auto& t) { return t.get() == this; });
    if (it == tweens.end()) return;
    std::unique_ptr<Tween> self = std::move(*it);
    tweens.erase(it);
}

Tween& Tween::run(DisplayObject* target, double seconds, Easing easing) {
    auto tween = std::make_unique<Tween>(target, seconds, easing);
    tween->_selfOwned = true;
    Tween& ref = *tween;
    selfOwned().push_back(std::move(tween));
    ref.start();
    return ref;
}

void Tween::cancelTweensOf(const DisplayObject* target) {
    std::vector<Tween*> matching;
    for (const auto& t : selfOwned())
        if (t->_target.get() == target) matching.push_back(t.get());
    for (Tween* t : matching) t->cancel();
}

double Tween::read(const DisplayObject& target, Property property) {
    switch (property) {
        case Property::Alpha:
            return target.alpha();
        case Property::X:
            return target.x();
        case Property::Y:
            return target.y();
        case Property::ScaleX:
            return target.scaleX();
        case Property::ScaleY:
            return target.scaleY();
    }
    return 0;
}

void Tween::write(DisplayObject& target, Property property, double value) {
    switch (property) {
        case Property::Alpha:
            target.setAlpha(value);
            break;
        case Property::X:
            target.setX(value);
            break;
        case Property::Y:
            target.setY(value);
            break;
        case Property::ScaleX:
            target.setScaleX(value);
            break;
        case Property::ScaleY:
            target.setScaleY(value);
            break;
    }
}

}  // namespace platform
