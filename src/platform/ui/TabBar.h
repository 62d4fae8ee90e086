#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/ui/Button.h"

namespace platform {

// A row of tab buttons sharing the bar's width equally; the selected tab shows its down skin. The
// first tab added is selected without a change notice. Selecting another tab, by a touch or by
// setSelectedIndex, calls the change handler; touching the selected tab changes nothing.
class TabBar final : public DisplayObject {
public:
    TabBar(double width, double height);

    Button* addTab(std::unique_ptr<Button> tab);
    int numTabs() const { return static_cast<int>(_tabs.size()); }
    Button* tabAt(int index) const;

    int selectedIndex() const { return _selected; }
    void setSelectedIndex(int index);  // out of range: ignored
    void onChange(std::function<void(int index)> handler) { _onChange = std::move(handler); }

    using DisplayObject::height;
    using DisplayObject::width;
    void setWidth(double width) override;
    void setHeight(double height) override;
    void dispose() override;

private:
    void layout();

    std::vector<Button*> _tabs;
    int _selected = -1;
    double _width;
    double _height;
    std::function<void(int)> _onChange;
};

}  // namespace platform
