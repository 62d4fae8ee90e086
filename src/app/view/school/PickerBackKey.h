#pragma once

#include <functional>

#include "platform/native/Device.h"

namespace app {

// The pickers' own answer to the hardware back key while they are shown. Taking it stops the global
// handler; when the last picker lets go, the global handler starts again with its 2000 ms window
// (a picker that opens another picker keeps it stopped).
class PickerBackKey final {
public:
    // `backStep` is the picker's own step back.
    explicit PickerBackKey(std::function<void()> backStep);
    ~PickerBackKey();
    PickerBackKey(const PickerBackKey&) = delete;
    PickerBackKey& operator=(const PickerBackKey&) = delete;

    void release();
    static int holders() { return _holders; }

private:
    platform::Device::ListenerId _listener = 0;
    static inline int _holders = 0;
};

}  // namespace app
