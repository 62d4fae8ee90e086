#pragma once

#include <QGraphicsItem>

namespace platform {

class DisplayObject;

// The graphics item that draws one display object's own content; children are child items.
class DisplayItem final : public QGraphicsItem {
public:
    explicit DisplayItem(DisplayObject& owner);

    QRectF boundingRect() const override { return _rect; }
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Re-reads the owner's content rect and clip and schedules a repaint.
    void refresh();

private:
    DisplayObject& _owner;
    QRectF _rect;
};

}  // namespace platform
