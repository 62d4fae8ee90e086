#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class Button;
class DisplayObject;
class ScrollContainer;
}  // namespace platform

namespace app {

class SquareButtonItem;

// What the school picker and the grade-and-class picker share: their columns of cells, the choice
// highlight, the back controls and how they record themselves.
class PickerParts final {
public:
    PickerParts() = delete;

    static constexpr double CELL_WIDTH = 320;
    static constexpr double CELL_HEIGHT = 80;
    static constexpr int CELL_FONT_SIZE = 30;
    static constexpr double LEFT = 0;
    static constexpr double RIGHT = 320;

    // A vertically scrolling column below the header, as high as the rest of the screen.
    static platform::ScrollContainer* addColumn(platform::DisplayObject& screen, double width, double x,
                                                const QString& name);
    static void clearColumn(platform::ScrollContainer* column);
    // Row `index` of a column, named prefix + index; `onTap` runs when the cell is tapped.
    static SquareButtonItem* addCell(platform::ScrollContainer* column, int index, const QString& prefix,
                                     const QString& text, int look, double width,
                                     std::function<void(SquareButtonItem&)> onTap);
    // The chosen cell turns white under its marker, every other cell of its column grey.
    static void highlight(platform::ScrollContainer* column, const SquareButtonItem* chosen);
    static bool isShown(const platform::DisplayObject* column);

    // The back arrow and, beside it, a dark-blue button 50 wide ("backBlueButton"), both taking
    // `backStep` on a tap; the header's left items.
    struct BackControls {
        platform::DisplayObject* arrow = nullptr;
        platform::DisplayObject* button = nullptr;
        std::vector<std::unique_ptr<platform::DisplayObject>> items;
    };
    static BackControls backControls(std::function<void()> backStep);
    // In the back queue and as the current screen; the previous screen stays. Hides the tab bar.
    static void recordPicker(const QString& screenId);
};

}  // namespace app
