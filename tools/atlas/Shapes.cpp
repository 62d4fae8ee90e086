/*
 * Paints the flat building blocks of the atlas drawings: rounded boxes, discs, stars and the
 * default portrait. A border is not stroked but made by laying a smaller shape over a larger one.
 * The fill helpers leave their brush and an empty pen on the painter, so a caller that strokes
 * afterwards has to set both itself.
 */
#include "Shapes.h"

#include <QtMath>

#include "Icons.h"

namespace atlas::shapes {

QPen roundPen(const QColor& colour, qreal width) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void fillRoundRect(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, radius, radius);
}

// The border colour first covers the whole of rect and the fill then goes over it, so a
// translucent fill would let the border colour through. Radius 22 with width 2 gives inner corners
// of 20, which keeps the band even round the bend; a radius below the width is held at 0.
void borderRoundRect(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill,
                     const QColor& border, qreal borderWidth) {
    fillRoundRect(painter, rect, radius, border);
    const QRectF inner = rect.adjusted(borderWidth, borderWidth, -borderWidth, -borderWidth);
    fillRoundRect(painter, inner, qMax<qreal>(0, radius - borderWidth), fill);
}

void fillCircle(QPainter& painter, const QRectF& rect, const QColor& fill) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(rect);
}

// Ten points 36 degrees apart alternate between the two radii. As y grows downwards, -90 degrees
// puts the first tip straight above the centre, at (x, y - outer).
QPainterPath starPath(const QPointF& centre, qreal outer, qreal inner) {
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 == 0 ? outer : inner;
        const qreal angle = qDegreesToRadians(-90.0 + i * 36.0);
        const QPointF point(centre.x() + radius * qCos(angle), centre.y() + radius * qSin(angle));
        if (i == 0) {
            path.moveTo(point);
        } else {
            path.lineTo(point);
        }
    }
    path.closeSubpath();
    return path;
}

void iconDisc(QPainter& painter, const QRectF& rect, const QColor& disc,
              void (*icon)(QPainter&, const QColor&), const QColor& iconColour, qreal iconSize) {
    fillCircle(painter, rect, disc);
    icons::drawAt(
        painter,
        QRectF(rect.center().x() - iconSize / 2, rect.center().y() - iconSize / 2, iconSize, iconSize), icon,
        iconColour);
}

void avatarFace(QPainter& painter, const QRectF& rect, const QColor& background, const QColor& figure) {
    const QRectF face = rect.adjusted(1, 1, -1, -1);
    fillCircle(painter, face, Qt::white);
    const QRectF inner =
        face.adjusted(face.width() * 0.03, face.width() * 0.03, -face.width() * 0.03, -face.width() * 0.03);
    QPainterPath clip;
    clip.addEllipse(inner);
    // The clip turns the square background round and cuts off the figure, whose box reaches 2%
    // below the disc. The restore lifts the clip again for whatever is painted next.
    painter.save();
    painter.setClipPath(clip);
    painter.fillRect(inner, background);
    const qreal w = inner.width();
    icons::drawAt(painter, inner.adjusted(w * 0.08, w * 0.15, -w * 0.08, w * 0.02), icons::person, figure);
    painter.restore();
}

}  // namespace atlas::shapes
