#pragma once

namespace app {

class Network final {
public:
    Network() = delete;

    // Whether any network is connected now; every remote call the pupil starts asks first.
    static bool isConnected();
};

}  // namespace app
