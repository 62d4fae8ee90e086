#pragma once

namespace app {

// The single entry to the remote service: one operation per remote procedure.
class ServiceManager final {
public:
    ServiceManager() = delete;

    // Whether a call behind the waiting popup is still open, and closing it (the waiting guard's job).
    static bool hasOpenCall();
    static void closeOpenCall();
};

}  // namespace app
