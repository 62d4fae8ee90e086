/*
 * Draws a region as the slices its subclass computes, composing them once into an image of the
 * device size and copying that on later paints. Composing also looks for an opaque inner
 * rectangle, which painting can copy apart from the edges that need blending. The size setters
 * drop the composed image, and the next paint that needs it rebuilds it together with the core.
 */
#include "platform/display/SlicedImage.h"

#include <QPainter>
#include <cmath>

#include "platform/display/private/DevicePixels.h"

namespace platform {

// The subclass's own fields do not exist yet at this point, so slices() must not be called from
// here.
SlicedImage::SlicedImage(TextureRegion region) : _region(std::move(region)), _size(_region.size()) {
    contentChanged();
}

void SlicedImage::setWidth(double width) {
    _size.setWidth(localWidth(width));
    // Needed even if the device size comes out the same, since the slices are laid out from _size.
    _composed = QImage();
    contentChanged();
}

void SlicedImage::setHeight(double height) {
    _size.setHeight(localHeight(height));
    _composed = QImage();
    contentChanged();
}

void SlicedImage::paintContent(QPainter& painter) {
    if (_region.isNull()) {
        _region.draw(painter, contentRect());
        return;
    }
    const auto device = deviceRect(painter.worldTransform(), contentRect());
    if (!device) {
        for (const Slice& slice : slices()) _region.draw(painter, slice.target, slice.source);
        return;
    }
    if (device->isEmpty()) return;
    // An emptied _composed has size 0x0, which never equals the non-empty device size, so it is
    // always rebuilt here.
    if (_composed.size() != device->size()) compose(device->size());
    const QPoint at = device->topLeft();
    if (_core.isNull()) {
        blit(painter, at, _composed, _composed.rect());
        return;
    }
    const QRect all = _composed.rect();
    const QRect& c = _coreRect;
    // Four strips surround the core without overlapping, as a translucent pixel blended twice
    // would look denser. In a 100x40 image with a 90x32 core at (5, 4), they are 100x4 above and
    // below and 5x32 at each side. QRect's right() and bottom() are the last pixel inside, hence
    // the + 1.
    const QRect edges[] = {QRect(all.left(), all.top(), all.width(), c.top()),
                           QRect(all.left(), c.bottom() + 1, all.width(), all.bottom() - c.bottom()),
                           QRect(all.left(), c.top(), c.left(), c.height()),
                           QRect(c.right() + 1, c.top(), all.right() - c.right(), c.height())};
    for (const QRect& edge : edges)
        if (!edge.isEmpty()) blit(painter, at + edge.topLeft(), _composed, edge);
    blit(painter, at + c.topLeft(), _core, _core.rect());
}

namespace {
// Checks columns left up to but not including right; the image must hold 32-bit pixels with alpha.
bool opaqueRun(const QImage& image, int y, int left, int right) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = left; x < right; ++x)
        if (qAlpha(line[x]) != 255) return false;
    return true;
}

// The band of rows, over the columns opaque in the middle row, whose pixels are all opaque: for a
// panel with rounded or shaded edges, all but those edges.
QRect opaqueCore(const QImage& image) {
    const int middle = image.height() / 2;
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(middle));
    int left = 0;
    int right = image.width();
    while (left < right && qAlpha(line[left]) != 255) ++left;
    while (right > left && qAlpha(line[right - 1]) != 255) --right;
    // Trimming stops at the first opaque pixel from each side, so a translucent one between them
    // is caught here and gives an empty core.
    if (right <= left || !opaqueRun(image, middle, left, right)) return {};
    int top = middle;
    int bottom = middle + 1;
    while (top > 0 && opaqueRun(image, top - 1, left, right)) --top;
    while (bottom < image.height() && opaqueRun(image, bottom, left, right)) ++bottom;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}
}  // namespace

void SlicedImage::compose(QSize pixels) {
    _composed = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    _composed.fill(Qt::transparent);
    QPainter painter(&_composed);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double kx = pixels.width() / _size.width();
    const double ky = pixels.height() / _size.height();
    // Slice edges on whole pixels, so that neighbouring slices tile without faint seams.
    for (const Slice& slice : slices()) {
        const QRectF& t = slice.target;
        // A shared edge rounds alike for both neighbours: at 10 with a factor of 1.25 it is 12.5,
        // and both use 13.
        const QRectF snapped(QPointF(std::round(t.left() * kx), std::round(t.top() * ky)),
                             QPointF(std::round(t.right() * kx), std::round(t.bottom() * ky)));
        _region.draw(painter, snapped, slice.source);
    }
    // The painter must let go of the image before its pixels are examined and its format changed.
    painter.end();
    // An opaque panel copies faster than it blends; so does the opaque inside of a translucent one,
    // when it is most of it.
    _core = QImage();
    _coreRect = opaqueCore(_composed);
    if (_coreRect == _composed.rect()) {
        _composed.convertTo(QImage::Format_RGB32);
    } else if (_coreRect.width() * qint64(_coreRect.height()) * 2 >
               _composed.width() * qint64(_composed.height())) {
        // A 100x40 panel whose corners touch the top and bottom 8 rows has a 100x24 core: 4800
        // exceeds 4000, so it is kept. Otherwise _core stays null and the whole image is drawn in
        // one piece.
        _core = _composed.copy(_coreRect).convertToFormat(QImage::Format_RGB32);
    }
}

}  // namespace platform
