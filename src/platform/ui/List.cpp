#include "platform/ui/List.h"

namespace platform {

List::List(double width, double height) : ScrollContainer(width, height) {
    setHorizontalScrollEnabled(false);
}

void List::setItemFactory(ItemFactory factory) {
    _factory = std::move(factory);
    rebuild();
}

void List::setItems(const QVariantList& items) {
    _items = items;
    rebuild();
}

DisplayObject* List::itemRendererAt(int index) const {
    return index >= 0 && index < static_cast<int>(_renderers.size())
               ? _renderers[static_cast<std::size_t>(index)]
               : nullptr;
}

void List::setGap(double gap) {
    _gap = gap;
    layoutItems();
}

void List::rebuild() {
    for (DisplayObject* renderer : _renderers) removeChild(renderer);
    _renderers.clear();
    if (_factory) {
        for (int i = 0; i < numItems(); ++i) {
            auto renderer = _factory(_items[i], i);
            if (renderer) _renderers.push_back(addChild(std::move(renderer)));
        }
    }
    layoutItems();
}

void List::layoutItems() {
    double y = 0;
    for (DisplayObject* renderer : _renderers) {
        renderer->setY(y);
        y += renderer->height() + _gap;
    }
    setVerticalScrollPosition(verticalScrollPosition());  // keep within the new maximum
}

void List::dispose() {
    _renderers.clear();
    _factory = nullptr;
    ScrollContainer::dispose();
}

}  // namespace platform
