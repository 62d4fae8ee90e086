#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "platform/display/Sprite.h"

namespace platform {
class DisplayObject;
class ScrollContainer;
}  // namespace platform

namespace app {

class SettingController;

// "settingScreen", the tab "更多": its rows built from the shared state of the moment the screen is
// laid out. Rows are named by their number: the eight of the menu, then the history (9), placed after
// the book choice, and the logout (10), last and only for a signed-in pupil.
class SettingScreen final : public platform::Sprite {
public:
    SettingScreen();
    ~SettingScreen() override;

    void dispose() override;

    static constexpr double ROW_HEIGHT = 100;
    // The text after "V" in the last row: the application descriptor's version number.
    static QString versionText();

protected:
    void onFirstAddedToStage() override;

private:
    struct Row {
        QString icon;
        QString label;
        std::unique_ptr<platform::DisplayObject> accessory;  // nothing for none
        std::function<void()> select;                        // empty: the row cannot be selected
    };
    void addRow(int index, Row row);

    std::unique_ptr<SettingController> _controller;
    platform::ScrollContainer* _list = nullptr;
    double _nextY = 0;
};

}  // namespace app
