#pragma once

namespace app {

// Starts the native services at launch and runs the version check after it.
class AneManager final {
public:
    AneManager() = delete;

    static void init();
    static void checkUpdate();
};

}  // namespace app
