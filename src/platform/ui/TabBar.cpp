#include "platform/ui/TabBar.h"

#include <algorithm>

namespace platform {

TabBar::TabBar(double width, double height) : _width(width), _height(height) {}

Button* TabBar::addTab(std::unique_ptr<Button> tab) {
    Button* button = addChild(std::move(tab));
    _tabs.push_back(button);
    int index = numTabs() - 1;
    button->onTriggered([this, index](Button&) { setSelectedIndex(index); });
    if (_selected < 0) _selected = 0;
    layout();
    return button;
}

Button* TabBar::tabAt(int index) const {
    return index >= 0 && index < numTabs() ? _tabs[static_cast<std::size_t>(index)] : nullptr;
}

void TabBar::setSelectedIndex(int index) {
    if (index < 0 || index >= numTabs() || index == _selected) return;
    _selected = index;
    for (int i = 0; i < numTabs(); ++i) _tabs[static_cast<std::size_t>(i)]->setSelected(i == _selected);
    if (_onChange) {
        auto handler = _onChange;  // the handler may change screens and release much
        handler(index);
    }
}

void TabBar::setWidth(double width) {
    _width = std::max(0.0, width);
    layout();
}

void TabBar::setHeight(double height) {
    _height = std::max(0.0, height);
    layout();
}

void TabBar::layout() {
    if (_tabs.empty()) return;
    double tabWidth = _width / numTabs();
    for (int i = 0; i < numTabs(); ++i) {
        Button* tab = _tabs[static_cast<std::size_t>(i)];
        tab->setPosition(i * tabWidth, 0);
        tab->setSize(tabWidth, _height);
        tab->setSelected(i == _selected);
    }
}

void TabBar::dispose() {
    _onChange = nullptr;
    _tabs.clear();
    DisplayObject::dispose();
}

}  // namespace platform
