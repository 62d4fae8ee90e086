#pragma once

#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/TextureRegion.h"

namespace platform {

// A region cut in three along one direction: a first part of `firstSize`, a middle of `secondSize`
// and the rest (region pixels). Along that direction only the middle stretches; across it the ends
// scale with the thickness so that rounded caps stay round.
class Scale3Image : public DisplayObject {
public:
    enum class Direction { Horizontal, Vertical };

    Scale3Image(TextureRegion region, double firstSize, double secondSize,
                Direction direction = Direction::Horizontal);

    const TextureRegion& region() const { return _region; }
    Direction direction() const { return _direction; }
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
    double _first;
    double _second;
    Direction _direction;
    QSizeF _size;
};

}  // namespace platform
