#pragma once

#include "platform/display/DisplayObject.h"

namespace platform {

// A filled rectangle from (0, 0) of the given size and colour 0xRRGGBB.
class Quad : public DisplayObject {
public:
    Quad(double width, double height, quint32 color = 0xFFFFFF);

    quint32 color() const { return _color; }
    void setColor(quint32 rgb);

    using DisplayObject::height;
    using DisplayObject::width;
    void setWidth(double width) override;
    void setHeight(double height) override;

protected:
    QRectF contentRect() const override { return {0, 0, _width, _height}; }
    void paintContent(QPainter& painter) override;

private:
    double _width;
    double _height;
    quint32 _color;
};

}  // namespace platform
