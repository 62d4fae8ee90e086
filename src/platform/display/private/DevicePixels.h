#pragma once

#include <QPainter>
#include <QRect>
#include <QTransform>
#include <cmath>
#include <optional>

namespace platform {

// Where a local rectangle lands in device pixels under a painter's transform, on whole pixels. Its
// size does not depend on where it lies, so that a picture made for it serves while it moves.
// Nothing when the transform turns, shears or mirrors: such drawing stays scaled.
inline std::optional<QRect> deviceRect(const QTransform& world, const QRectF& local) {
    if (world.type() > QTransform::TxScale || world.m11() <= 0 || world.m22() <= 0) return std::nullopt;
    const QRectF mapped = world.mapRect(local);
    return QRect(static_cast<int>(std::lround(mapped.left())), static_cast<int>(std::lround(mapped.top())),
                 static_cast<int>(std::lround(mapped.width())),
                 static_cast<int>(std::lround(mapped.height())));
}

// Copies pixels to the device unscaled: the fast path of the raster engine.
inline void blit(QPainter& painter, QPoint devicePoint, const QImage& picture, const QRect& pixels) {
    painter.save();
    painter.resetTransform();
    // Nothing is scaled here, yet with smoothing asked for the raster engine blends a translucent
    // picture through its slow general path, several times the cost of its plain blend.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(devicePoint, picture, pixels);
    painter.restore();
}

}  // namespace platform
