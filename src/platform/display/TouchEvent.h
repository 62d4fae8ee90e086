#pragma once

#include <cstdint>
#include <optional>

#include "platform/display/Touch.h"

namespace platform {

using ListenerId = std::uint64_t;  // 0 is never a live listener

// A touch as it bubbles from its target up through the target's ancestors.
class TouchEvent final {
public:
    explicit TouchEvent(Touch& touch) : _touch(touch) {}
    TouchEvent(const TouchEvent&) = delete;
    TouchEvent& operator=(const TouchEvent&) = delete;

    const Touch& touch() const { return _touch; }
    // The touch when it lies on `object` and, when a phase is given, is in that phase; else nullptr.
    const Touch* touch(const DisplayObject* object, std::optional<TouchPhase> phase = {}) const;

    DisplayObject* target() const { return _touch.target(); }
    DisplayObject* currentTarget() const { return _currentTarget; }

    // The ancestors above the current listener's object are not told.
    void stopPropagation() { _stopped = true; }
    bool isPropagationStopped() const { return _stopped; }

    // Claims the rest of the touch for `by` (see Touch::claimant).
    void claim(DisplayObject* by);

private:
    friend class Stage;

    Touch& _touch;
    DisplayObject* _currentTarget = nullptr;
    bool _stopped = false;
};

}  // namespace platform
