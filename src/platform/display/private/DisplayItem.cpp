#include "platform/display/private/DisplayItem.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/display/DisplayObject.h"

namespace platform {

DisplayItem::DisplayItem(DisplayObject& owner) : _owner(owner) {
    // Touches come from the stage's own hit test; mouse presses pass through to embedded widgets.
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

QRectF DisplayItem::boundingRect() const {
    if (_stale) {
        _stale = false;
        QRectF rect = _owner.contentRect();
        if (_owner._clip) rect = rect.isEmpty() ? *_owner._clip : rect.united(*_owner._clip);
        _rect = rect;
    }
    return _rect;
}

QRectF DisplayItem::alignedClip() const {
    // A clip on fractional pixels is a mask that every drawing inside must go through; on whole
    // pixels it is a rectangle the raster engine cuts at no cost.
    const QRectF clip = *_owner._clip;
    const QTransform toScene = sceneTransform();
    if (toScene.type() > QTransform::TxScale || toScene.m11() <= 0 || toScene.m22() <= 0) return clip;
    const QRectF mapped = toScene.mapRect(clip);
    const QRectF snapped(QPointF(std::round(mapped.left()), std::round(mapped.top())),
                         QPointF(std::round(mapped.right()), std::round(mapped.bottom())));
    return toScene.inverted().mapRect(snapped);
}

QPainterPath DisplayItem::shape() const {
    QPainterPath path;
    path.addRect(_owner._clip ? alignedClip() : boundingRect());
    return path;
}

void DisplayItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (_owner._clip) painter->setClipRect(alignedClip(), Qt::IntersectClip);
    // Rendering a whole scene draws every item under its clip; one wholly outside it (a page beside
    // the shown one, a row scrolled away) need not compose its pictures at all.
    if (painter->hasClipping() && !painter->clipBoundingRect().intersects(boundingRect())) return;
    _owner.paintContent(*painter);
}

void DisplayItem::refresh() {
    // A text measures itself only when drawn or asked, not on each of its setters.
    prepareGeometryChange();
    _stale = true;
    setFlag(ItemClipsChildrenToShape, _owner._clip.has_value());
    setFlag(ItemHasNoContents, !_owner.drawsContent());
    update();
}

}  // namespace platform
