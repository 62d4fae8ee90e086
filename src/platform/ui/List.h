#pragma once

#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/ScrollContainer.h"

namespace platform {

// A vertical scroller of item renderers, one per data item, made by the item factory and stacked
// from the top with a gap between them. Setting the items rebuilds every renderer.
class List final : public ScrollContainer {
public:
    using ItemFactory = std::function<std::unique_ptr<DisplayObject>(const QVariant& item, int index)>;

    List(double width = 0, double height = 0);

    void setItemFactory(ItemFactory factory);
    void setItems(const QVariantList& items);
    const QVariantList& items() const { return _items; }
    int numItems() const { return static_cast<int>(_items.size()); }
    DisplayObject* itemRendererAt(int index) const;  // nullptr when out of range

    void setGap(double gap);
    // Restacks the renderers, after one of them changed its height.
    void layoutItems();
    void dispose() override;

private:
    void rebuild();

    ItemFactory _factory;
    QVariantList _items;
    std::vector<DisplayObject*> _renderers;
    double _gap = 0;
};

}  // namespace platform
