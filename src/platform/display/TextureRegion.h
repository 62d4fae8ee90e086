#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>

class QPainter;

namespace platform {

// A rectangle of a shared picture (an atlas region, or a whole loaded picture). Cheap to copy; every
// Image over it is an independent object. A null region draws as a magenta placeholder.
//
// Its size is in units; its pixels may be more (an atlas scaled to the device at load), so that a
// region drawn at the device's scale lands pixel for pixel.
class TextureRegion final {
public:
    static constexpr int kPlaceholderSize = 50;

    TextureRegion() = default;
    explicit TextureRegion(QImage picture, QString name = {});
    TextureRegion(std::shared_ptr<const QImage> picture, QRect rect, QString name);
    // A region whose rect of pixels stands for `size` units.
    TextureRegion(std::shared_ptr<const QImage> picture, QRect rect, QSize size, QString name);

    bool isNull() const { return !_picture || _rect.isEmpty(); }
    QSize size() const;  // units; the placeholder's size when null
    int width() const { return size().width(); }
    int height() const { return size().height(); }
    QRect rect() const { return _rect; }  // pixels, within the picture
    const QString& name() const { return _name; }
    const QImage* picture() const { return _picture.get(); }

    // Draws the part `source` (in region units) into `target`.
    void draw(QPainter& painter, const QRectF& target, const QRectF& source) const;
    void draw(QPainter& painter, const QRectF& target) const;
    // Pixels of the picture for a part given in region units.
    QRectF pixelsOf(const QRectF& source) const;

private:
    std::shared_ptr<const QImage> _picture;
    QRect _rect;
    QSize _size;
    QString _name;
};

}  // namespace platform
