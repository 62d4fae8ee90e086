#include "platform/display/Image.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

namespace platform {

namespace {
double unscale(double size, double scale) {
    return std::max(0.0, size) / (scale != 0 ? std::abs(scale) : 1.0);
}
}  // namespace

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
    _size.setWidth(unscale(width, scaleX()));
    _sized = true;
    contentChanged();
}

void Image::setHeight(double height) {
    _size.setHeight(unscale(height, scaleY()));
    _sized = true;
    contentChanged();
}

void Image::paintContent(QPainter& painter) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform, _smoothing);
    _region.draw(painter, contentRect());
}

}  // namespace platform
