#include "platform/display/Scale3Image.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/display/private/SliceMath.h"

namespace platform {

Scale3Image::Scale3Image(TextureRegion region, double firstSize, double secondSize, Direction direction)
    : _region(std::move(region)),
      _first(firstSize),
      _second(secondSize),
      _direction(direction),
      _size(_region.size()) {
    contentChanged();
}

std::vector<Slice> Scale3Image::slices() const {
    const bool horizontal = _direction == Direction::Horizontal;
    QSizeF source = _region.size();
    double srcLength = horizontal ? source.width() : source.height();
    double srcThickness = horizontal ? source.height() : source.width();
    double length = horizontal ? _size.width() : _size.height();
    double thickness = horizontal ? _size.height() : _size.width();
    std::array<double, 3> src{_first, _second, srcLength - _first - _second};
    double k = srcThickness > 0 ? thickness / srcThickness : 1.0;
    auto parts = stretchParts(src[0] * k, src[2] * k, length);
    std::vector<Slice> result;
    double s = 0, t = 0;
    for (int i = 0; i < 3; ++i) {
        if (src[i] > 0 && parts[i] > 0) {
            if (horizontal)
                result.push_back({QRectF(s, 0, src[i], srcThickness), QRectF(t, 0, parts[i], thickness)});
            else
                result.push_back({QRectF(0, s, srcThickness, src[i]), QRectF(0, t, thickness, parts[i])});
        }
        s += src[i];
        t += parts[i];
    }
    return result;
}

void Scale3Image::setWidth(double width) {
    _size.setWidth(localWidth(width));
    contentChanged();
}

void Scale3Image::setHeight(double height) {
    _size.setHeight(localHeight(height));
    contentChanged();
}

void Scale3Image::paintContent(QPainter& painter) {
    if (_region.isNull()) {
        _region.draw(painter, contentRect());
        return;
    }
    for (const Slice& slice : slices()) _region.draw(painter, slice.target, slice.source);
}

}  // namespace platform
