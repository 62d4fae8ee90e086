#include "platform/display/SlicedImage.h"

#include <QPainter>
#include <cmath>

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
    // At a fractional scale neighbouring slices would meet on half pixels and leave faint seams;
    // snap their edges to device pixels so they tile exactly.
    const QTransform world = painter.worldTransform();
    if (world.type() > QTransform::TxScale) {
        for (const Slice& slice : slices()) _region.draw(painter, slice.target, slice.source);
        return;
    }
    painter.save();
    painter.resetTransform();
    for (const Slice& slice : slices()) {
        const QRectF device = world.mapRect(slice.target);
        const QRectF snapped(QPointF(std::round(device.left()), std::round(device.top())),
                             QPointF(std::round(device.right()), std::round(device.bottom())));
        _region.draw(painter, snapped, slice.source);
    }
    painter.restore();
}

}  // namespace platform
