#include "platform/display/Image.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

namespace platform {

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
    if (!_sized) _size = _region.size();
    contentChanged();
}

void Image::readjustSize() {
    _sized = false;
    _size = _region.size();
    contentChanged();
}

void Image::setSmoothing(bool smooth) {
    _smoothing = smooth;
    contentChanged();
}

void Image::setWidth(double width) {
    _size.setWidth(localWidth(width));
    _sized = true;
    contentChanged();
}

void Image::setHeight(double height) {
    _size.setHeight(localHeight(height));
    _sized = true;
    contentChanged();
}

void Image::paintContent(QPainter& painter) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform, _smoothing);
    _region.draw(painter, contentRect());
}

}  // namespace platform
