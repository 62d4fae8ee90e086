#pragma once

#include <QString>

namespace app {

// The only way to change screens: by screen id.
class ScreenManager final {
public:
    ScreenManager() = delete;

    static void gotoScreen(const QString& screenId);
    // The id last asked for (empty before the first screen).
    static QString lastRequestedScreen();
};

}  // namespace app
