/*
 * Works out how a region cut in three maps onto the current size, working in length and thickness
 * so that one calculation serves both directions. The base class draws the slices returned.
 */
#include "platform/display/Scale3Image.h"

#include "platform/display/private/SliceMath.h"

namespace platform {

Scale3Image::Scale3Image(TextureRegion region, double firstSize, double secondSize, Direction direction)
    : SlicedImage(std::move(region)), _first(firstSize), _second(secondSize), _direction(direction) {}

std::vector<Slice> Scale3Image::slices() const {
    const bool horizontal = _direction == Direction::Horizontal;
    QSizeF source = region().size();
    double srcLength = horizontal ? source.width() : source.height();
    double srcThickness = horizontal ? source.height() : source.width();
    double length = horizontal ? size().width() : size().height();
    double thickness = horizontal ? size().height() : size().width();
    std::array<double, 3> src{_first, _second, srcLength - _first - _second};
    // The ends follow the thickness: a region 40 thick drawn 20 thick gives 0.5, so a 20-pixel cap
    // asks for 10. A region without thickness uses 1 rather than dividing by zero.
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
        // Both offsets advance even past a skipped part, so later parts keep their place.
        s += src[i];
        t += parts[i];
    }
    return result;
}

}  // namespace platform
