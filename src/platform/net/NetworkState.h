#pragma once

namespace platform {

// Whether any network is connected. Tests and the simulator can switch the network off.
class NetworkState final {
public:
    static bool isConnected();
    static void setForcedOffline(bool offline);
    static bool isForcedOffline();
};

}  // namespace platform
