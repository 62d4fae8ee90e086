#pragma once

#include "platform/display/SlicedImage.h"

namespace platform {

// A region cut in three along one direction: a first part of `firstSize`, a middle of `secondSize`
// and the rest (region pixels). Along that direction only the middle stretches; across it the ends
// scale with the thickness so that rounded caps stay round.
class Scale3Image final : public SlicedImage {
public:
    enum class Direction { Horizontal, Vertical };

    Scale3Image(TextureRegion region, double firstSize, double secondSize,
                Direction direction = Direction::Horizontal);

    Direction direction() const { return _direction; }
    std::vector<Slice> slices() const override;

private:
    double _first;
    double _second;
    Direction _direction;
};

}  // namespace platform
