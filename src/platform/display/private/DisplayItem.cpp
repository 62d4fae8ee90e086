#include "platform/display/private/DisplayItem.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/display/DisplayObject.h"

namespace platform {

DisplayItem::DisplayItem(DisplayObject& owner) : _owner(owner) {
    // Touches come from the stage's own hit test; mouse presses pass through to embedded widgets.
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

QPainterPath DisplayItem::shape() const {
    QPainterPath path;
    path.addRect(_owner._clip ? *_owner._clip : _rect);
    return path;
}

void DisplayItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (_owner._clip) painter->setClipRect(*_owner._clip, Qt::IntersectClip);
    _owner.paintContent(*painter);
}

void DisplayItem::refresh() {
    QRectF rect = _owner.contentRect();
    if (_owner._clip) rect = rect.isEmpty() ? *_owner._clip : rect.united(*_owner._clip);
    if (rect != _rect) {
        prepareGeometryChange();
        _rect = rect;
    }
    setFlag(ItemClipsChildrenToShape, _owner._clip.has_value());
    setFlag(ItemHasNoContents, _owner.contentRect().isEmpty());
    update();
}

}  // namespace platform
