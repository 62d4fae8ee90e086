/*
 * Maps the nine cells of a region onto the current size by solving columns and rows separately and
 * then pairing them. The base class draws the resulting slices.
 */
#include "platform/display/Scale9Image.h"

#include "platform/display/private/SliceMath.h"

namespace platform {

Scale9Image::Scale9Image(TextureRegion region, QRectF centre)
    : SlicedImage(std::move(region)), _centre(centre) {}

std::vector<Slice> Scale9Image::slices() const {
    QSizeF source = region().size();
    // The three widths add up to the region's: 30 wide with a centre from 10 to 20 gives 10, 10,
    // 10, and at size 100 the targets are 10, 80, 10.
    std::array<double, 3> srcCols{_centre.left(), _centre.width(), source.width() - _centre.right()};
    std::array<double, 3> srcRows{_centre.top(), _centre.height(), source.height() - _centre.bottom()};
    auto cols = stretchParts(srcCols[0], srcCols[2], size().width());
    auto rows = stretchParts(srcRows[0], srcRows[2], size().height());
    std::vector<Slice> result;
    double sy = 0, ty = 0;
    for (int r = 0; r < 3; ++r) {
        double sx = 0, tx = 0;
        for (int c = 0; c < 3; ++c) {
            if (srcCols[c] > 0 && srcRows[r] > 0 && cols[c] > 0 && rows[r] > 0)
                result.push_back({QRectF(sx, sy, srcCols[c], srcRows[r]), QRectF(tx, ty, cols[c], rows[r])});
            sx += srcCols[c];
            tx += cols[c];
        }
        sy += srcRows[r];
        ty += rows[r];
    }
    return result;
}

}  // namespace platform
