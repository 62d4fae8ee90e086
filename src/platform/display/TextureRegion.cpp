#include "platform/display/TextureRegion.h"

#include <QPainter>

namespace platform {

TextureRegion::TextureRegion(QImage picture, QString name)
    : _picture(picture.isNull() ? nullptr : std::make_shared<const QImage>(std::move(picture))),
      _rect(_picture ? _picture->rect() : QRect()),
      _name(std::move(name)) {}

TextureRegion::TextureRegion(std::shared_ptr<const QImage> picture, QRect rect, QString name)
    : _picture(std::move(picture)), _rect(rect), _name(std::move(name)) {}

QSize TextureRegion::size() const {
    return isNull() ? QSize(kPlaceholderSize, kPlaceholderSize) : _rect.size();
}

void TextureRegion::draw(QPainter& painter, const QRectF& target, const QRectF& source) const {
    if (target.isEmpty()) return;
    if (isNull()) {
        painter.fillRect(target, QColor(0xFF, 0x00, 0xFF));
        return;
    }
    painter.drawImage(target, *_picture, source.translated(_rect.topLeft()));
}

void TextureRegion::draw(QPainter& painter, const QRectF& target) const {
    draw(painter, target, QRectF(QPointF(0, 0), QSizeF(size())));
}

}  // namespace platform
