#pragma once

#include <QImage>
#include <QSize>
#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/display/Sprite.h"

class QGraphicsScene;

namespace platform {

// The root of the display list. Its children are the layers, bottom to top. Stage coordinates are
// what touches, localToGlobal and bounds use; the device scale turns them into device pixels. The
// overlay (the native layer, for the launch image) lies above every layer, is laid out in device
// pixels and takes no touches. No window is needed: render() draws the stage into a picture.
class Stage final : public DisplayObject {
public:
    // A stage of width x height stage units, drawn at deviceScale device pixels per unit.
    Stage(double width, double height, double deviceScale = 1.0);
    ~Stage() override;

    double stageWidth() const { return _width; }
    double stageHeight() const { return _height; }
    void setStageSize(double width, double height);
    double deviceScale() const { return _deviceScale; }
    void setDeviceScale(double scale);
    QSize deviceSize() const;  // pixels
    QPointF deviceToStage(QPointF devicePixel) const;

    // Background colour 0xRRGGBB behind the layers.
    quint32 color() const { return _color; }
    void setColor(quint32 rgb);

    Sprite* overlay() const { return _overlay.get(); }

    // Injects the one finger at a point in stage coordinates. A touch begins on the topmost
    // visible, touchable object (or the stage itself), moves and ends on that same target; a move or
    // end without a touch in progress is ignored, and a new begin replaces an unfinished touch.
    void injectTouch(TouchPhase phase, QPointF stagePoint);
    bool isTouching() const { return _touching; }

    // The object holding the keyboard focus (a text input). A touch that begins outside it, or a
    // new holder, takes the focus away and tells the old holder (onFocusLost).
    DisplayObject* focus() const { return _focus.get(); }
    void setFocus(DisplayObject* object);

    // The stage as the device shows it, deviceSize() pixels.
    QImage render() const;

    QGraphicsScene* scene() const { return _scene.get(); }

    double width() const override { return _width; }
    double height() const override { return _height; }
    void setWidth(double) override {}
    void setHeight(double) override {}

protected:
    QRectF contentRect() const override { return {}; }
    bool hitsContent(QPointF local) const override;

private:
    void applyGeometry();
    void dispatch();

    std::unique_ptr<QGraphicsScene> _scene;
    std::unique_ptr<Sprite> _overlay;
    double _width;
    double _height;
    double _deviceScale;
    quint32 _color = 0x000000;
    Touch _touch;
    bool _touching = false;
    WeakRef<DisplayObject> _focus;
};

}  // namespace platform
