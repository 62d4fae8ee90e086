#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <memory>

class QPainter;

namespace platform {

// A rectangle of a shared picture (an atlas region, or a whole loaded picture). Cheap to copy; every
// Image over it is an independent object. A null region draws as a magenta placeholder.
class TextureRegion final {
public:
    static constexpr int kPlaceholderSize = 50;

    TextureRegion() = default;
    explicit TextureRegion(QImage picture, QString name = {});
    TextureRegion(std::shared_ptr<const QImage> picture, QRect rect, QString name);

    bool isNull() const { return !_picture || _rect.isEmpty(); }
    QSize size() const;  // the placeholder's size when null
    int width() const { return size().width(); }
    int height() const { return size().height(); }
    QRect rect() const { return _rect; }  // within the picture
    const QString& name() const { return _name; }
    const QImage* picture() const { return _picture.get(); }

    // Draws the part `source` (in region pixels) into `target`.
    void draw(QPainter& painter, const QRectF& target, const QRectF& source) const;
    void draw(QPainter& painter, const QRectF& target) const;

private:
    std::shared_ptr<const QImage> _picture;
    QRect _rect;
    QString _name;
};

}  // namespace platform
