#include "platform/display/Quad.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace platform {

Quad::Quad(double width, double height, quint32 color)
    : _width(width), _height(height), _color(color & 0xFFFFFF) {
    contentChanged();
}

void Quad::setColor(quint32 rgb) {
    _color = rgb & 0xFFFFFF;
    contentChanged();
}

void Quad::setWidth(double width) {
    _width = std::max(0.0, width) / (scaleX() != 0 ? std::abs(scaleX()) : 1);
    contentChanged();
}

void Quad::setHeight(double height) {
    _height = std::max(0.0, height) / (scaleY() != 0 ? std::abs(scaleY()) : 1);
    contentChanged();
}

void Quad::paintContent(QPainter& painter) {
    painter.fillRect(contentRect(), QColor::fromRgb(_color));
}

}  // namespace platform
