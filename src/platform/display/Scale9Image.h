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

// A region cut into nine by a centre rectangle (region pixels). At any size the four corners keep
// their size, the edges stretch along their length and the centre both ways; below the corners'
// total the corners shrink to fit.
class Scale9Image : public DisplayObject {
public:
    Scale9Image(TextureRegion region, QRectF centre);

    const TextureRegion& region() const { return _region; }
    QRectF centre() const { return _centre; }
    std::vector<Slice> slices() const;

    using DisplayObject::height;
    using DisplayObject::width;
    void setWidth(double width) override;
    void setHeight(double height) override;

protected:
    QRectF contentRect() const override { return {QPointF(0, 0), _size}; }
    void paintContent(QPainter& painter) override;

private:
    TextureRegion _region;
    QRectF _centre;
    QSizeF _size;
};

}  // namespace platform
