#pragma once

#include <QString>

namespace app {

enum class Edition { Primary, Senior };

// Design space, style sheet, widget factories and the build switches.
class UiManager final {
public:
    UiManager() = delete;

    // Build switches. The edition is fixed by the build; tests may switch it to cover both.
    static Edition edition();
    static void setEdition(Edition edition);
    static bool isAndroid() { return true; }
    static bool isIOS() { return false; }
    static bool isOrvaneAPP() { return edition() == Edition::Senior; }
    static int getCurrentAPPId() { return 32; }
};

}  // namespace app
