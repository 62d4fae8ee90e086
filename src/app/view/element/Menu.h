#pragma once

#include <QStringList>

#include "platform/display/Sprite.h"

namespace platform {
class TabBar;
}

namespace app {

// The bottom tab bar: "练习" opens the unit list, "更多" the settings menu.
class Menu final : public platform::Sprite {
public:
    Menu();

    int selectedIndex() const;
    void setSelectedIndex(int index);
    platform::TabBar* tabBar() const { return _tabs; }
    const QStringList& screenIds() const { return _ids; }
    void dispose() override;

protected:
    void onFirstAddedToStage() override;

private:
    platform::TabBar* _tabs = nullptr;
    QStringList _ids{QStringLiteral("unitScreen"), QStringLiteral("settingScreen")};
};

}  // namespace app
