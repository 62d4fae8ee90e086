#pragma once

#include <functional>

namespace app {

// Starts the native services at launch and runs the version check after it.
class AneManager final {
public:
    AneManager() = delete;

    // Analytics through the platform services, then the speech engine.
    static void init();
    // Asks the service whether this version must or may be updated and offers the update.
    static void checkUpdate();

    // Starts the speech engine; installed by the speech bridge (its result is not used).
    static inline std::function<void()> speechInit;
};

}  // namespace app
