/*
 * Fills a solid rectangle whose size and colour can be changed, with each setter reporting the
 * change to the display.
 */
#include "platform/display/Quad.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace platform {

// The top byte is dropped, so 0xFF336699 is kept as 0x336699; fromRgb then paints it opaque.
Quad::Quad(double width, double height, quint32 color)
    : _width(width), _height(height), _color(color & 0xFFFFFF) {
    contentChanged();
}

void Quad::setColor(quint32 rgb) {
    _color = rgb & 0xFFFFFF;
    contentChanged();
}

void Quad::setWidth(double width) {
    _width = localWidth(width);
    contentChanged();
}

void Quad::setHeight(double height) {
    _height = localHeight(height);
    contentChanged();
}

void Quad::paintContent(QPainter& painter) {
    painter.fillRect(contentRect(), QColor::fromRgb(_color));
}

}  // namespace platform
