#pragma once

#include <memory>

namespace platform {

// A pointer to a display object that reads as nullptr once the object is destroyed, so a deferred
// callback (a tween, a queued load, a touch dispatch) never reaches a released object.
template <class T>
class WeakRef final {
public:
    WeakRef() = default;
    WeakRef(T* object) : _object(object) {  // NOLINT: implicit by design
        if (object) _alive = object->lifetimeToken();
    }

    T* get() const { return _alive.expired() ? nullptr : _object; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* _object = nullptr;
    std::weak_ptr<const void> _alive;
};

}  // namespace platform
