#pragma once

#include <QImage>
#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/display/TextureRegion.h"

namespace platform {

// A picture: an atlas region or a whole loaded picture, drawn from (0, 0) at its own size until it
// is given another (setWidth/setHeight resize it; the scale stays as it is). Drawn at another size
// than its pixels', it keeps a copy resampled once to that device size and copies it from then on.
class Image : public DisplayObject {
public:
    explicit Image(TextureRegion region);
    explicit Image(const QImage& picture);
    // Reads a picture file; an unreadable file is logged and gives the placeholder.
    static std::unique_ptr<Image> fromFile(const QString& path);

    const TextureRegion& region() const { return _region; }
    // Shows another region; keeps a size that was set, else takes the region's own.
    void setRegion(TextureRegion region);
    void readjustSize();  // back to the region's own size

    bool smoothing() const { return _smoothing; }
    void setSmoothing(bool smooth);

    using DisplayObject::height;
    using DisplayObject::width;
    void setWidth(double width) override;
    void setHeight(double height) override;

protected:
    QRectF contentRect() const override { return {QPointF(0, 0), _size}; }
    void paintContent(QPainter& painter) override;

private:
    TextureRegion _region;
    QImage _resampled;
    QSizeF _size;
    bool _sized = false;
    bool _smoothing = true;
};

}  // namespace platform
