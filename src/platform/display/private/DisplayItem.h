#pragma once

#include <QGraphicsItem>

namespace platform {

class DisplayObject;

// The graphics item that draws one display object's own content; children are child items.
class DisplayItem final : public QGraphicsItem {
public:
    explicit DisplayItem(DisplayObject& owner);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Marks the owner's content rect and clip for reading again and schedules a repaint.
    void refresh();

private:
    QRectF alignedClip() const;

    DisplayObject& _owner;
    mutable QRectF _rect;
    mutable bool _stale = true;
};

}  // namespace platform
