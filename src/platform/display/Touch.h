#pragma once

#include <QPointF>
#include <optional>

#include "platform/display/WeakRef.h"

namespace platform {

class DisplayObject;

enum class TouchPhase { Began, Moved, Ended };

// The one finger. Positions are kept in stage coordinates; location() converts them into any
// object's own space. The target is the object hit when the touch began and stays for its moves
// and its end, wherever the finger goes.
class Touch final {
public:
    TouchPhase phase() const { return _phase; }
    QPointF position() const { return _position; }                  // stage coordinates
    QPointF previousPosition() const { return _previousPosition; }  // at the previous phase
    QPointF startPosition() const { return _startPosition; }        // where it began

    QPointF location(const DisplayObject* space) const;
    QPointF previousLocation(const DisplayObject* space) const;

    DisplayObject* target() const { return _target.get(); }
    // Whether the touch lies on `object`: its target is the object or one of its descendants.
    bool isOn(const DisplayObject* object) const;

    // A scroller that takes over a drag claims the touch; a button seeing a claim by another
    // object lets go of its press.
    DisplayObject* claimant() const { return _claimant.get(); }
    bool isClaimedByOther(const DisplayObject* object) const;

private:
    friend class Stage;
    friend class TouchEvent;

    TouchPhase _phase = TouchPhase::Began;
    QPointF _position;
    QPointF _previousPosition;
    QPointF _startPosition;
    WeakRef<DisplayObject> _target;
    WeakRef<DisplayObject> _claimant;
};

}  // namespace platform
