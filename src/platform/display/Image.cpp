/*
 * Draws a texture region at a settable size by one of three paths: through the painter when the
 * region is null or no device rectangle results, straight from the source pixels when the sizes
 * nearly match, or from a cached resampled copy. The setters never resample; that waits for the
 * next paint.
 */
#include "platform/display/Image.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/display/private/DevicePixels.h"
#include "platform/log/Log.h"

namespace platform {

// _size reads the member _region, not the moved-from parameter; this relies on _region being
// declared before _size.
Image::Image(TextureRegion region) : _region(std::move(region)), _size(_region.size()) {
    contentChanged();
}

Image::Image(const QImage& picture) : Image(TextureRegion(picture)) {}

std::unique_ptr<Image> Image::fromFile(const QString& path) {
    QImage picture(path);
    if (picture.isNull()) log("Image: cannot read " + path);
    return std::make_unique<Image>(TextureRegion(std::move(picture), path));
}

void Image::setRegion(TextureRegion region) {
    _region = std::move(region);
    _resampled = QImage();
    if (!_sized) _size = _region.size();
    contentChanged();
}

void Image::readjustSize() {
    _sized = false;
    _size = _region.size();
    contentChanged();
}

void Image::setSmoothing(bool smooth) {
    if (smooth != _smoothing) _resampled = QImage();
    _smoothing = smooth;
    contentChanged();
}

void Image::setWidth(double width) {
    _size.setWidth(localWidth(width));
    // Either setter fixes both axes: once localWidth has given 200 for a 100x50 region, a later
    // setRegion with an 80x80 one keeps 200x50 until readjustSize.
    _sized = true;
    contentChanged();
}

void Image::setHeight(double height) {
    _size.setHeight(localHeight(height));
    _sized = true;
    contentChanged();
}

void Image::paintContent(QPainter& painter) {
    const auto device = _region.isNull() ? std::nullopt : deviceRect(painter.worldTransform(), contentRect());
    if (!device) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, _smoothing);
        _region.draw(painter, contentRect());
        return;
    }
    if (device->isEmpty()) return;
    const QRect pixels = _region.rect();
    // A pixel of rounding either way is not worth a resampled copy.
    if (std::abs(device->width() - pixels.width()) <= 1 &&
        std::abs(device->height() - pixels.height()) <= 1) {
        blit(painter, device->topLeft(), *_region.picture(), pixels);
        return;
    }
    // Size is the cached copy's only key, so setRegion and setSmoothing must empty it themselves;
    // a resize shows up here as another device size.
    if (_resampled.size() != device->size()) {
        const QImage* picture = _region.picture();
        // A whole picture (the launch image) is scaled as it is, not copied first.
        const QImage part = pixels == picture->rect() ? *picture : picture->copy(pixels);
        _resampled = part.scaled(device->size(), Qt::IgnoreAspectRatio,
                                 _smoothing ? Qt::SmoothTransformation : Qt::FastTransformation);
    }
    blit(painter, device->topLeft(), _resampled, _resampled.rect());
}

}  // namespace platform
