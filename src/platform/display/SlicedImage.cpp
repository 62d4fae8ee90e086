#include "platform/display/SlicedImage.h"

#include <QPainter>

namespace platform {

SlicedImage::SlicedImage(TextureRegion region) : _region(std::move(region)), _size(_region.size()) {
    contentChanged();
}

void SlicedImage::setWidth(double width) {
    _size.setWidth(localWidth(width));
    contentChanged();
}

void SlicedImage::setHeight(double height) {
    _size.setHeight(localHeight(height));
    contentChanged();
}

void SlicedImage::paintContent(QPainter& painter) {
    if (_region.isNull()) {
        _region.draw(painter, contentRect());
        return;
    }
    for (const Slice& slice : slices()) _region.draw(painter, slice.target, slice.source);
}

}  // namespace platform
