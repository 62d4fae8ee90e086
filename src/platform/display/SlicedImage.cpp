#include "platform/display/SlicedImage.h"

#include <QPainter>
#include <cmath>

#include "platform/display/private/DevicePixels.h"

namespace platform {

SlicedImage::SlicedImage(TextureRegion region) : _region(std::move(region)), _size(_region.size()) {
    contentChanged();
}

void SlicedImage::setWidth(double width) {
    _size.setWidth(localWidth(width));
    _composed = QImage();
    contentChanged();
}

void SlicedImage::setHeight(double height) {
    _size.setHeight(localHeight(height));
    _composed = QImage();
    contentChanged();
}

void SlicedImage::paintContent(QPainter& painter) {
    if (_region.isNull()) {
        _region.draw(painter, contentRect());
        return;
    }
    const auto device = deviceRect(painter.worldTransform(), contentRect());
    if (!device) {
        for (const Slice& slice : slices()) _region.draw(painter, slice.target, slice.source);
        return;
    }
    if (device->isEmpty()) return;
    if (_composed.size() != device->size()) compose(device->size());
    blit(painter, device->topLeft(), _composed, _composed.rect());
}

void SlicedImage::compose(QSize pixels) {
    _composed = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    _composed.fill(Qt::transparent);
    QPainter painter(&_composed);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double kx = pixels.width() / _size.width();
    const double ky = pixels.height() / _size.height();
    // Slice edges on whole pixels, so that neighbouring slices tile without faint seams.
    for (const Slice& slice : slices()) {
        const QRectF& t = slice.target;
        const QRectF snapped(QPointF(std::round(t.left() * kx), std::round(t.top() * ky)),
                             QPointF(std::round(t.right() * kx), std::round(t.bottom() * ky)));
        _region.draw(painter, snapped, slice.source);
    }
    painter.end();
    // An opaque panel copies faster than it blends.
    bool opaque = true;
    for (int y = 0; y < _composed.height() && opaque; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(_composed.constScanLine(y));
        for (int x = 0; x < _composed.width(); ++x)
            if (qAlpha(line[x]) != 255) {
                opaque = false;
                break;
            }
    }
    if (opaque) _composed.convertTo(QImage::Format_RGB32);
}

}  // namespace platform
