#pragma once

#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/TextureRegion.h"

namespace platform {

// One piece of a sliced image: where it is taken from in the region and where it is drawn.
struct Slice {
    QRectF source;  // region pixels
    QRectF target;  // local units
};

// A region drawn in pieces that stretch differently when the image is given a size (setWidth and
// setHeight resize it; the scale stays as it is). It starts at the region's own size. The pieces are
// composed once into a picture of the image's device size, which each frame then copies.
class SlicedImage : public DisplayObject {
public:
    const TextureRegion& region() const { return _region; }
    virtual std::vector<Slice> slices() const = 0;

    using DisplayObject::height;
    using DisplayObject::width;
    void setWidth(double width) override;
    void setHeight(double height) override;

protected:
    explicit SlicedImage(TextureRegion region);
    QSizeF size() const { return _size; }
    QRectF contentRect() const override { return {QPointF(0, 0), _size}; }
    void paintContent(QPainter& painter) override;

private:
    void compose(QSize pixels);

    TextureRegion _region;
    QSizeF _size;
    QImage _composed;
    // The opaque inside of a picture with translucent edges, copied on its own: the raster engine
    // copies opaque pixels several times faster than it blends them.
    QRect _coreRect;
    QImage _core;
};

}  // namespace platform
