#include "AtlasPacker.h"

#include <algorithm>
#include <numeric>

namespace atlas {

std::optional<AtlasPacker::Layout> AtlasPacker::pack(const std::vector<QSize>& sizes) const {
    std::optional<Layout> best;
    for (int width = 256; width <= _maxSide; width *= 2) {
        std::optional<Layout> layout = packInWidth(sizes, width);
        if (!layout) {
            continue;
        }
        const auto area = [](const Layout& l) { return qint64(l.canvas.width()) * l.canvas.height(); };
        if (!best || area(*layout) < area(*best)) {
            best = std::move(layout);
        }
    }
    return best;
}

std::optional<AtlasPacker::Layout> AtlasPacker::packInWidth(const std::vector<QSize>& sizes,
                                                            int width) const {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Stable, so equal pieces keep their declaration order and the output does not change between runs.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sizes[a].height() != sizes[b].height()) {
            return sizes[a].height() > sizes[b].height();
        }
        return sizes[a].width() > sizes[b].width();
    });

    Layout layout;
    layout.positions.resize(sizes.size());
    int x = _padding;
    int y = _padding;
    int shelfHeight = 0;
    int usedWidth = 0;
    for (size_t index : order) {
        const QSize size = sizes[index];
        if (size.width() + 2 * _padding > width) {
            return std::nullopt;
        }
        if (x + size.width() + _padding > width) {
            x = _padding;
            y += shelfHeight + _padding;
            shelfHeight = 0;
        }
        layout.positions[index] = QPoint(x, y);
        x += size.width() + _padding;
        usedWidth = std::max(usedWidth, x);
        shelfHeight = std::max(shelfHeight, size.height());
    }
    const int height = y + shelfHeight + _padding;
    if (height > _maxSide) {
        return std::nullopt;
    }
    // Round up to a multiple of four; GPU uploads like aligned rows.
    layout.canvas = QSize((usedWidth + 3) / 4 * 4, (height + 3) / 4 * 4);
    return layout;
}

}  // namespace atlas
