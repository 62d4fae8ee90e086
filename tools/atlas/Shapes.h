#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

// Flat shapes shared by the atlas regions and the pictures.
namespace atlas::shapes {

QPen roundPen(const QColor& colour, qreal width);

void fillRoundRect(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill);
// The border lies inside rect, so a nine-slice corner keeps it whole.
void borderRoundRect(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill,
                     const QColor& border, qreal borderWidth);
void fillCircle(QPainter& painter, const QRectF& rect, const QColor& fill);

QPainterPath starPath(const QPointF& centre, qreal outer, qreal inner);
// A disc of one colour with an icon (drawn on the 48-unit icon grid) in the middle.
void iconDisc(QPainter& painter, const QRectF& rect, const QColor& disc,
              void (*icon)(QPainter&, const QColor&), const QColor& iconColour, qreal iconSize);

// A round default portrait: a person on a pale disc inside a white rim.
void avatarFace(QPainter& painter, const QRectF& rect, const QColor& background, const QColor& figure);

}  // namespace atlas::shapes
