#include "platform/display/Touch.h"

#include "platform/display/DisplayObject.h"
#include "platform/display/TouchEvent.h"

namespace platform {

QPointF Touch::location(const DisplayObject* space) const {
    return space ? space->globalToLocal(_position) : _position;
}

QPointF Touch::previousLocation(const DisplayObject* space) const {
    return space ? space->globalToLocal(_previousPosition) : _previousPosition;
}

bool Touch::isOn(const DisplayObject* object) const {
    DisplayObject* target = _target.get();
    return object && target && object->contains(target);
}

bool Touch::isClaimedByOther(const DisplayObject* object) const {
    DisplayObject* claimant = _claimant.get();
    return claimant && claimant != object;
}

const Touch* TouchEvent::touch(const DisplayObject* object, std::optional<TouchPhase> phase) const {
    if (!_touch.isOn(object)) return nullptr;
    if (phase && _touch.phase() != *phase) return nullptr;
    return &_touch;
}

void TouchEvent::claim(DisplayObject* by) {
    _touch._claimant = WeakRef<DisplayObject>(by);
}

}  // namespace platform
