#pragma once

#include <QString>
#include <cstdint>

#include "platform/native/Device.h"

namespace app {

// The global handler of the Android back key: walks the back queue, and on a root screen quits on a
// second press within the double-press interval.
class AndroidBackKey final {
public:
    static AndroidBackKey& instance();

    void startBack(std::int64_t intervalMs = 2000);
    void destory();
    bool isListening() const { return _listener != 0; }
    // Whether a screen with its own back handling has stopped the handler and not restarted it.
    bool isSuspended() const { return _suspended; }

    int pressCount() const { return _count; }
    std::int64_t interval() const { return _interval; }
    // Back to the state of a fresh launch.
    void reset();

    AndroidBackKey(const AndroidBackKey&) = delete;
    AndroidBackKey& operator=(const AndroidBackKey&) = delete;

private:
    AndroidBackKey() = default;
    void onKey(platform::Device::KeyPress& press);

    std::int64_t _startTime = 0;
    std::int64_t _interval = 5000;
    int _count = 0;
    bool _suspended = false;
    QString _lastTaken;
    platform::Device::ListenerId _listener = 0;
};

}  // namespace app
