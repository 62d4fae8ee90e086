#pragma once

#include <memory>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/display/WeakRef.h"

#include "events/Messager.h"

namespace platform {
class DisplayObject;
class ScrollContainer;
class TouchEvent;
}  // namespace platform

namespace app {

class UnitController;
class UnitItem;
class UnitTestItem;

// "unitScreen": the units of the current book with their download state; a downloaded unit opens its
// test list below its row, a unit without content offers the download, a test leads into the player.
class UnitScreen final : public platform::Sprite {
public:
    UnitScreen();
    ~UnitScreen() override;

    void dispose() override;

protected:
    void onFirstAddedToStage() override;

private:
    void addLayout();
    void addUnitRows();
    void addScrollBar();
    void updateScrollBar();
    void onListTouch(platform::TouchEvent& event);
    void onUnitTap(UnitItem* row);
    void onTestTap(UnitTestItem* row);
    void onPracticeTap();
    // Makes the unit whose test list is open the current one again: another unit may have been tapped
    // since without opening its list.
    void selectOpenUnit();
    // Opens the tapped row's test list, or closes it when it is open.
    void toggleTestList();
    void onDownloadUnzipComplete();

    std::unique_ptr<UnitController> _controller;
    platform::ScrollContainer* _list = nullptr;
    platform::DisplayObject* _scrollBar = nullptr;
    std::vector<UnitItem*> _unitRows;
    UnitItem* _tappedRow = nullptr;
    UnitItem* _offeredRow = nullptr;
    // The unit whose test list is open, -1 when none.
    int _openUnitId = -1;
    BusListeners _bus;
};

}  // namespace app
