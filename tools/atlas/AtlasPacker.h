#pragma once

#include <QPoint>
#include <QSize>
#include <optional>
#include <vector>

namespace atlas {

// Shelf packing: the tallest pieces first, left to right, a new shelf when a row is full; every piece keeps
// `padding` transparent pixels to its neighbours and to the picture's edge.
class AtlasPacker final {
public:
    struct Layout {
        QSize canvas;
        std::vector<QPoint> positions;  // in the order of the sizes given
    };

    AtlasPacker(int maxSide, int padding) : _maxSide(maxSide), _padding(padding) {}

    // The layout of least area among the widths tried, or nothing when the pieces do not fit.
    std::optional<Layout> pack(const std::vector<QSize>& sizes) const;

private:
    std::optional<Layout> packInWidth(const std::vector<QSize>& sizes, int width) const;

    int _maxSide;
    int _padding;
};

}  // namespace atlas
