#include "platform/ui/ScreenNavigator.h"

#include <algorithm>
#include <memory>

#include "platform/anim/Easing.h"
#include "platform/log/Log.h"

namespace platform {

ScreenNavigator::ScreenNavigator(double width) : _width(width) {}

void ScreenNavigator::addScreen(const QString& id, ScreenFactory factory) {
    _factories.insert(id, std::move(factory));
}

DisplayObject* ScreenNavigator::showScreen(const QString& id) {
    if (id == _activeId && _active) return _active;
    auto factory = _factories.constFind(id);
    if (factory == _factories.cend()) {
        log("ScreenNavigator: no screen registered as " + id);
        return nullptr;
    }
    endTransition();

    qsizetype earlier = _stack.indexOf(id);
    bool back = earlier >= 0;
    if (back)
        _stack.resize(earlier + 1);
    else
        _stack.append(id);
    const double direction = back ? -1.0 : 1.0;

    std::unique_ptr<DisplayObject> made = (*factory)();
    if (!made) return nullptr;
    _leaving = _active;
    _activeId = id;
    DisplayObject* screen = made.get();
    _active = screen;
    screen->setX(_leaving ? direction * _width : 0);
    // Added after the state is set: the screen builds itself on being added and may navigate.
    addChild(std::move(made));
    if (_active != screen) return _active;  // the new screen navigated on at once
    if (!_leaving) return screen;

    DisplayObject* leaving = _leaving;
    const double durationMs = std::max(0.0, _durationSeconds * 1000);
    auto elapsed = std::make_shared<double>(0);
    _transition.startFrames([this, screen, leaving, direction, durationMs, elapsed](std::int64_t ms) {
        *elapsed += static_cast<double>(ms);
        double progress = durationMs <= 0 ? 1.0 : std::min(1.0, *elapsed / durationMs);
        double k = ease(Easing::EaseOut, progress);
        screen->setX(direction * _width * (1 - k));
        leaving->setX(-direction * _width * k);
        if (progress >= 1.0) endTransition();
    });
    return screen;
}

void ScreenNavigator::endTransition() {
    _transition.stop();
    if (_active) _active->setX(0);
    if (DisplayObject* leaving = std::exchange(_leaving, nullptr)) removeChild(leaving);
}

void ScreenNavigator::clearScreen() {
    _transition.stop();
    _leaving = nullptr;
    _active = nullptr;
    _activeId.clear();
    _stack.clear();
    removeChildren();
}

void ScreenNavigator::dispose() {
    _transition.stop();
    _leaving = nullptr;
    _active = nullptr;
    _factories.clear();
    DisplayObject::dispose();
}

}  // namespace platform
