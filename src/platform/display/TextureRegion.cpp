#include "platform/display/TextureRegion.h"

#include <QPainter>

namespace platform {

TextureRegion::TextureRegion(QImage picture, QString name)
    : _picture(picture.isNull() ? nullptr : std::make_shared<const QImage>(std::move(picture))),
      _rect(_picture ? _picture->rect() : QRect()),
      _size(_rect.size()),
      _name(std::move(name)) {}

TextureRegion::TextureRegion(std::shared_ptr<const QImage> picture, QRect rect, QString name)
    : TextureRegion(std::move(picture), rect, rect.size(), std::move(name)) {}

TextureRegion::TextureRegion(std::shared_ptr<const QImage> picture, QRect rect, QSize size, QString name)
    : _picture(std::move(picture)), _rect(rect), _size(size), _name(std::move(name)) {}

QSize TextureRegion::size() const {
    return isNull() ? QSize(kPlaceholderSize, kPlaceholderSize) : _size;
}

QRectF TextureRegion::pixelsOf(const QRectF& source) const {
    if (_size.isEmpty() || _size == _rect.size()) return source.translated(_rect.topLeft());
    const double kx = static_cast<double>(_rect.width()) / _size.width();
    const double ky = static_cast<double>(_rect.height()) / _size.height();
    return {_rect.left() + source.left() * kx, _rect.top() + source.top() * ky, source.width() * kx,
            source.height() * ky};
}

void TextureRegion::draw(QPainter& painter, const QRectF& target, const QRectF& source) const {
    if (target.isEmpty()) return;
    if (isNull()) {
        painter.fillRect(target, QColor(0xFF, 0x00, 0xFF));
        return;
    }
    painter.drawImage(target, *_picture, pixelsOf(source));
}

void TextureRegion::draw(QPainter& painter, const QRectF& target) const {
    draw(painter, target, QRectF(QPointF(0, 0), QSizeF(size())));
}

}  // namespace platform
