#pragma once

#include "platform/display/SlicedImage.h"

namespace platform {

// A region cut into nine by a centre rectangle (region pixels). At any size the four corners keep
// their size, the edges stretch along their length and the centre both ways; below the corners'
// total the corners shrink to fit.
class Scale9Image final : public SlicedImage {
public:
    Scale9Image(TextureRegion region, QRectF centre);

    QRectF centre() const { return _centre; }
    std::vector<Slice> slices() const override;

private:
    QRectF _centre;
};

}  // namespace platform
